#!/bin/sh
# Runs each whole-run fixture's input again through the program of build/
# and shows, a unified diff a file, where its output now differs from the
# fixture's files. Nothing is written unless --write is given: then the
# files that differ take the new output, to be reviewed with git diff
# before they are committed.
# Usage: tools/fixtures.sh [--write] [fixture...]   (JOBS=n for the build)
set -e
cd "$(dirname "$0")/.."
build=build
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DRAIZ_TESTS=ON >/dev/null
# A tree configured by `make run` leaves the tests out: bring them in.
grep -q '^RAIZ_TESTS:BOOL=ON' "$build/CMakeCache.txt" || cmake -S . -B "$build" -DRAIZ_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target raiz raiz_fixtures >"$build/fixtures.log" 2>&1 ||
    { cat "$build/fixtures.log"; exit 1; }
exec "$build/tests/raiz_fixtures" "$@"
