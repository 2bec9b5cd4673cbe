#!/bin/sh
# Runs tools/setup.sh against stand-ins for id, dpkg, apt-get and cmake that
# record what they are asked, and checks what it does as root and as a user:
# nothing done when nothing is missing, each foreign architecture added
# once, no recommended packages, apt's log shown only when apt fails, advice
# that needs no sudo, a package of this machine's own architecture asked for
# as such, and GoogleTest found as CMake finds it.
# Usage: tests/setup_test.sh <source folder>
set -e
setup=$(cd "$1" && pwd)/tools/setup.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "setup: $*" >&2; exit 1; }

bin=$scratch/bin
mkdir "$bin"
# $FAKE_UID is the user; $FAKE_APT_FAILS makes the install fail;
# $FAKE_PRESENT names the packages installed, $FAKE_GTEST says whether
# CMake finds GoogleTest.
cat >"$bin/id" <<'END'
#!/bin/sh
echo "$FAKE_UID"
END
cat >"$bin/dpkg" <<'END'
#!/bin/sh
echo "dpkg $*" >>"$FAKE_LOG"
case $1 in
--print-foreign-architectures) ;;
--print-architecture) echo amd64 ;;
-s) case " $FAKE_PRESENT " in *" $2 "*) exit 0 ;; esac; exit 1 ;;
esac
END
cat >"$bin/cmake" <<'END'
#!/bin/sh
echo "cmake $*" >>"$FAKE_LOG"
[ -n "$FAKE_GTEST" ]
END
cat >"$bin/apt-get" <<'END'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
echo "apt says: reading the lists for $1"
[ "$1" = install ] && [ -n "$FAKE_APT_FAILS" ] && exit 100
exit 0
END
chmod +x "$bin"/*

run() { # run <uid> <apt fails?> <packages...>; output in $scratch/out
    uid=$1 fails=$2; shift 2
    : >"$scratch/log"
    status=0
    FAKE_UID=$uid FAKE_APT_FAILS=$fails FAKE_LOG=$scratch/log FAKE_PRESENT=${present-} \
        FAKE_GTEST=${gtest-} PATH=$bin:$PATH sh "$setup" "$@" >"$scratch/out" 2>&1 || status=$?
}
count() { grep -c -- "$1" "$2" || true; }

present="baz libmpfr-dev:amd64" gtest=found
run 0 "" baz libmpfr-dev libgtest-dev
[ "$status" = 0 ] || fail "nothing missing: status $status"
[ ! -s "$scratch/out" ] || fail "nothing missing, yet it said: $(cat "$scratch/out")"
grep -q -- '-s libmpfr-dev:amd64$' "$scratch/log" ||
    fail "MPFR not asked of this machine's own architecture: $(cat "$scratch/log")"
grep -q '^cmake ' "$scratch/log" || fail "GoogleTest not looked for as CMake finds it"
! grep -q -e 'apt-get' -e 'add-architecture' "$scratch/log" ||
    fail "nothing missing, yet: $(cat "$scratch/log")"

# MPFR of another architecture is not this machine's; GoogleTest that CMake
# does not find is missing however it was installed.
present="libmpfr-dev:arm64 libgtest-dev" gtest=""
run 1000 "" libmpfr-dev libgtest-dev
[ "$status" != 0 ] || fail "as a user: missing MPFR and GoogleTest reported as success"
grep -q -- 'apt-get install --no-install-recommends libmpfr-dev libgtest-dev$' "$scratch/out" ||
    fail "MPFR and GoogleTest not named missing: $(cat "$scratch/out")"
! grep -q 'apt-get update' "$scratch/out" ||
    fail "advice to update though no architecture is added: $(cat "$scratch/out")"
present="" gtest=""

run 0 "" libfoo:arm64 libbar:arm64 baz
[ "$status" = 0 ] || fail "as root: status $status"
grep -qx 'Installing: libfoo:arm64 libbar:arm64 baz' "$scratch/out" ||
    fail "as root: no Installing: line naming the packages: $(cat "$scratch/out")"
[ "$(count 'dpkg --add-architecture arm64' "$scratch/log")" = 1 ] ||
    fail "as root: arm64 not added exactly once: $(cat "$scratch/log")"
[ "$(count 'Adding the arm64 architecture' "$scratch/out")" = 1 ] ||
    fail "as root: arm64 not announced exactly once: $(cat "$scratch/out")"
grep -q -- '^apt-get install -y -q --no-install-recommends libfoo:arm64 libbar:arm64 baz$' \
    "$scratch/log" || fail "as root: install asked as: $(grep install "$scratch/log")"
! grep -q 'apt says' "$scratch/out" || fail "as root: apt's log shown though apt succeeded"

run 0 yes baz
[ "$status" != 0 ] || fail "a failed install reported success"
grep -q 'apt says: reading the lists for install' "$scratch/out" ||
    fail "a failed install hides apt's log: $(cat "$scratch/out")"

run 1000 "" libfoo:arm64 libbar:arm64 baz
[ "$status" != 0 ] || fail "as a user: missing packages reported as success"
! grep -q 'apt-get' "$scratch/log" || fail "as a user: apt-get was run"
! grep -q 'sudo ' "$scratch/out" || fail "as a user: the advice needs sudo: $(cat "$scratch/out")"
grep -q 'as root' "$scratch/out" || fail "as a user: the advice does not say as root"
[ "$(count 'dpkg --add-architecture arm64' "$scratch/out")" = 1 ] ||
    fail "as a user: arm64 not named exactly once: $(cat "$scratch/out")"
grep -q -- 'apt-get install --no-install-recommends libfoo:arm64 libbar:arm64 baz$' \
    "$scratch/out" || fail "as a user: the install line reads: $(cat "$scratch/out")"
grep -qx '  apt-get update' "$scratch/out" ||
    fail "as a user: no apt-get update after the architecture: $(cat "$scratch/out")"
echo "setup: passed"
