#!/bin/sh
# Makes the Windows zip from a build of its own, without the tests:
# <build>/raiz-<version>-windows-x86_64.zip, holding the stripped raiz.exe, the
# README and the manual as text with CR LF line ends, in English and
# Portuguese, and the licence. Prints the zip's path last.
# Usage: tools/package_windows.sh <build folder> [jobs]
set -e
build=$1
jobs=${2:-2}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
log=$build/package.log

cmake -S "$top" -B "$build" -DRAIZ_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$top/tools/x86_64-w64-mingw32.cmake" >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target raiz >>"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
rm -f "$build.log"
# The version is the project's, as CMake was given it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-windows: no version in $build/CMakeCache.txt" >&2; exit 1; }

name=raiz-$version-windows-x86_64
dir=$build/$name
rm -rf "$dir" "$dir.zip"
mkdir -p "$dir"
x86_64-w64-mingw32-strip -o "$dir/raiz.exe" "$build/raiz.exe"

crlf() { sed 's/$/\r/' "$1" >"$2"; }
crlf "$top/README.md" "$dir/README.txt"
crlf "$top/LEIAME.md" "$dir/LEIAME.txt"
crlf "$top/LICENSE" "$dir/LICENSE.txt"
# The manual pages are UTF-8 whatever the caller's locale, and a failed
# formatting must not ship an empty or garbled text.
manual_text() {
    LC_ALL=C.UTF-8 MANWIDTH=78 man -E utf8 -l "$1" >"$dir/page.tmp" 2>"$dir/page.err" ||
        { cat "$dir/page.err" >&2; exit 1; }
    LC_ALL=C.UTF-8 col -bx <"$dir/page.tmp" | sed 's/$/\r/' >"$2"
    rm -f "$dir/page.tmp" "$dir/page.err"
}
manual_text "$top/raiz.1" "$dir/raiz.txt"
manual_text "$top/raiz.pt_BR.1" "$dir/raiz.pt_BR.txt"
(cd "$build" && zip -q -r -X "$name.zip" "$name")
echo "$dir.zip"
