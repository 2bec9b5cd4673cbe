#!/bin/sh
# Runs tools/setup.sh against stand-ins for id, dpkg and apt-get that record
# what they are asked, and checks what it does as root and as a user: each
# foreign architecture added once, no recommended packages, apt's log shown
# only when apt fails, advice that needs no sudo.
# Usage: tests/setup_test.sh <source folder>
set -e
setup=$(cd "$1" && pwd)/tools/setup.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "setup: $*" >&2; exit 1; }

bin=$scratch/bin
mkdir "$bin"
# $FAKE_UID is the user; $FAKE_APT_FAILS makes the install fail.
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
-s) exit 1 ;;
esac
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
    FAKE_UID=$uid FAKE_APT_FAILS=$fails FAKE_LOG=$scratch/log PATH=$bin:$PATH \
        sh "$setup" "$@" >"$scratch/out" 2>&1 || status=$?
}
count() { grep -c -- "$1" "$2" || true; }

run 0 "" libfoo:arm64 libbar:arm64 baz
[ "$status" = 0 ] || fail "as root: status $status"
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
echo "setup: passed"
