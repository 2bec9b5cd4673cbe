#!/bin/sh
# The manual pages format without a single warning, through groff and, where
# it is installed, through man in a UTF-8 and in the C locale; each has a date.
# Usage: tests/manual_test.sh <page>...
set -e
fail() { echo "manual: $*" >&2; exit 1; }
command -v groff >/dev/null 2>&1 || fail "groff is not installed (make test installs it)"
for page in "$@"; do
    said=$(groff -k -t -man -ww -z "$page" 2>&1)
    [ -z "$said" ] || fail "groff on $page: $said"
    if command -v man >/dev/null 2>&1; then
        for locale in C.UTF-8 C; do
            said=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
            [ -z "$said" ] || fail "man in $locale on $page: $said"
        done
    fi
    # .TH title section date source manual
    date=$(sed -n 's/^\.TH [^ ]* [^ ]* "\([^"]*\)".*/\1/p' "$page")
    echo "$date" | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' || fail "$page has no date: '$date'"
done
