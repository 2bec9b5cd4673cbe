#!/bin/sh
# Builds the Debian package from a build folder, unpacks it into a scratch
# folder, checks what it holds, runs the unpacked program on one reference run
# byte for byte, and has lintian (when installed) look for errors.
# Usage: tests/package_test.sh <cpack> <build folder> <version> <fixture folder>
set -e
cpack=$1
build=$2
version=$3
fixture=$(cd "$4" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$scratch/out/raiz_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/out")"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/raiz usr/share/man/man1/raiz.1.gz usr/share/man/pt_BR/man1/raiz.1.gz \
    usr/share/doc/raiz/README.md usr/share/doc/raiz/LEIAME.md usr/share/doc/raiz/copyright \
    usr/share/doc/raiz/changelog.gz; do
    [ -f "$root/$file" ] || fail "/$file is missing"
done
[ -x "$root/usr/bin/raiz" ] || fail "/usr/bin/raiz is not executable"
# Bytes 4 to 7 of a gzip header are its time stamp.
for file in usr/share/man/man1/raiz.1.gz usr/share/man/pt_BR/man1/raiz.1.gz usr/share/doc/raiz/changelog.gz; do
    stamp=$(od -An -j4 -N4 -tu4 "$root/$file" | tr -d ' ')
    [ "$stamp" = 0 ] || fail "/$file carries a time stamp"
done
# Each manual page in its own language, the packaged version in its header.
for page in man1 pt_BR/man1; do
    header=$(gzip -dc "$root/usr/share/man/$page/raiz.1.gz" | sed -n 's/^\.TH RAIZ 1 "[^"]*" "\([^"]*\)" "\([^"]*\)"$/\1|\2/p')
    case $page:$header in
    "man1:raiz $version|User Commands" | "pt_BR/man1:raiz $version|Comandos do usuário") ;;
    *) fail "/usr/share/man/$page/raiz.1.gz has the header '$header'" ;;
    esac
done
# The changelog's latest entry is the version packaged.
latest=$(gzip -dc "$root/usr/share/doc/raiz/changelog.gz" | head -n 1)
case $latest in
"raiz ($version) "*) ;;
*) fail "the changelog's latest entry is not $version: '$latest'" ;;
esac
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*libc6*) ;;
*) fail "Depends lacks the C library: '$depends'" ;;
esac
# On x86 the extended arithmetic is the hardware's own: the program must not
# load the maths library at each start.
case $(dpkg --print-architecture) in
amd64 | i386)
    needed=$(readelf -d "$root/usr/bin/raiz" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    case $needed in
    *libm.so*) fail "the program loads the maths library: $needed" ;;
    esac
    ;;
esac

# The run's time text varies; the reference leaves it empty.
run=$scratch/run
mkdir "$run"
status=0
(cd "$run" && "$root/usr/bin/raiz" <"$fixture/stdin" >stdout 2>stderr) || status=$?
LC_ALL=C sed 's/^Tempo gasto: .*/Tempo gasto: /' "$run/stdout" >"$run/stdout.masked"
cmp "$run/stdout.masked" "$fixture/stdout" || fail "standard output differs"
cmp "$run/stderr" "$fixture/stderr" || fail "standard error differs"
[ "$status" = "$(cat "$fixture/status")" ] || fail "exit status $status"
if [ -f "$fixture/ULTIMA.DAT" ]; then
    cmp "$run/ULTIMA.DAT" "$fixture/ULTIMA.DAT" || fail "ULTIMA.DAT differs"
else
    [ ! -e "$run/ULTIMA.DAT" ] || fail "ULTIMA.DAT was written"
fi

if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error "$deb" || fail "lintian reports errors"
fi
