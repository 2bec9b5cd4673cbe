#!/bin/sh
# Makes the Windows zip with CPack from a build of its own, without the
# tests: <build>/raiz-<version>-windows-x86_64.zip, as packaging/zip.cmake
# says what it holds. Prints the zip's path last.
# Usage: tools/package_windows.sh <build folder> [jobs]
set -e
build=$1
jobs=${2:-2}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
log=$build/package.log
fail() { cat "$log" >&2; exit 1; }

cmake -S "$top" -B "$build" -DRAIZ_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$top/tools/x86_64-w64-mingw32.cmake" >"$log" 2>&1 || fail
cmake --build "$build" -j "$jobs" --target raiz raiz_windows_texts >>"$log" 2>&1 || fail
rm -f "$build"/raiz-*-windows-x86_64.zip
(cd "$build" && cpack) >>"$log" 2>&1 || fail
ls "$build"/raiz-*-windows-x86_64.zip
