#!/bin/sh
# Builds GNU MPFR and GMP for WebAssembly, static, from Debian's source
# packages, with emscripten, into DIR/include and DIR/lib. A DIR that already
# holds both libraries is kept as it is. Works as any user: the source
# packages' lists are fetched into DIR, not into the system's apt folders.
# Usage: tools/wasm-mpfr.sh DIR [JOBS]
set -e

dir=$1
jobs=${2:-2}
[ -n "$dir" ] || { echo "usage: $0 DIR [JOBS]" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ -f "$dir/lib/libmpfr.a" ] && [ -f "$dir/lib/libgmp.a" ] && [ -f "$dir/include/mpfr.h" ]; then
    exit 0
fi

work=$dir/work
rm -rf "$work"
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
log=$work/build.log
: >"$log"

# The machine's own Debian sources, as source lines: one-line lists and
# deb822 files alike.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$list"
done >"$work/apt/sources.list"
for parts in /etc/apt/sources.list.d/*.sources; do
    [ -f "$parts" ] && sed 's/^Types:.*/Types: deb-src/' "$parts" >"$work/apt/parts/$(basename "$parts")"
done
apt_here() {
    apt-get -q -o Dir::Etc::SourceList="$work/apt/sources.list" \
        -o Dir::Etc::SourceParts="$work/apt/parts" -o Dir::State::Lists="$work/apt/lists" \
        -o Dir::Cache="$work/apt/cache" -o Debug::NoLocking=1 "$@"
}
step() { # step <what> <command...>: the log is shown only when it fails
    echo "wasm-mpfr: $1"
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "wasm-mpfr: failed (log: $log)" >&2
        exit 1
    fi
}

cd "$work"
step "fetching the source packages mpfr4 and gmp" apt_here update
step "downloading" apt_here source --download-only mpfr4 gmp
step "unpacking" sh -c 'dpkg-source --no-check -x gmp_*.dsc gmp && dpkg-source --no-check -x mpfr4_*.dsc mpfr'
# Debian's GMP tarball leaves out the manual; its folder need only build nothing.
mkdir -p gmp/doc
[ -f gmp/doc/Makefile.in ] || printf 'all:\ninstall:\n' >gmp/doc/Makefile.in

common="--host=none --prefix=$dir --enable-static --disable-shared"
cd "$work/gmp"
step "configuring GMP" emconfigure ./configure $common --disable-assembly --disable-cxx
step "building GMP" emmake make -j "$jobs"
step "installing GMP" emmake make install
cd "$work/mpfr"
step "configuring MPFR" emconfigure ./configure $common --with-gmp="$dir"
step "building MPFR" emmake make -j "$jobs" -C src
step "installing MPFR" emmake make -C src install
cd "$dir"
rm -rf "$work"
echo "wasm-mpfr: $dir/lib/libmpfr.a and libgmp.a"
