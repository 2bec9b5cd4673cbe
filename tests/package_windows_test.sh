#!/bin/sh
# Unpacks the Windows zip into a scratch folder and checks what it holds:
# the program, stripped, which answers its version under Wine, and its
# manual for Windows in both languages with CR LF line ends.
# Usage: tests/package_windows_test.sh <zip>   (WINEPREFIX set)
set -e
zip=$1
# raiz-<version>-windows-x86_64.zip: the version the program must answer.
version=$(basename "$zip" | sed -n 's/^raiz-\([0-9.]*\)-windows-x86_64\.zip$/\1/p')
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package-windows: $*" >&2; exit 1; }

[ -f "$zip" ] || fail "no $zip"
[ -n "$version" ] || fail "$zip is not named raiz-<version>-windows-x86_64.zip"
unzip -q "$zip" -d "$scratch"
dir=$scratch/raiz-$version-windows-x86_64
[ -d "$dir" ] || fail "the zip holds no folder raiz-$version-windows-x86_64"
expected="LEIAME.txt LICENSE.txt README.txt raiz.exe"
held=$(cd "$dir" && ls | sort | tr '\n' ' ' | sed 's/ $//')
[ "$held" = "$expected" ] || fail "holds: $held; expected: $expected"

for text in LEIAME.txt LICENSE.txt README.txt; do
    [ -s "$dir/$text" ] || fail "$text is empty"
    # Every line ends in CR LF: no LF without its CR.
    bare=$(tr -d '\n' <"$dir/$text" | wc -c)
    crs=$(tr -cd '\r' <"$dir/$text" | wc -c)
    lfs=$(tr -cd '\n' <"$dir/$text" | wc -c)
    [ "$crs" = "$lfs" ] || fail "$text: $lfs line ends, $crs of them CR LF"
    [ "$bare" -gt "$crs" ] || fail "$text holds no text"
done
# The manual for Windows, not the Linux one, in UTF-8, naming the folder
# the zip unpacks into.
grep -q '^raiz for Windows' "$dir/README.txt" || fail "README.txt is not the manual for Windows"
grep -q '^raiz para Windows' "$dir/LEIAME.txt" || fail "LEIAME.txt is not the manual for Windows"
grep -q 'saída' "$dir/LEIAME.txt" || fail "LEIAME.txt lost its accents"
for text in LEIAME.txt README.txt; do
    grep -q "raiz-$version-windows-x86_64" "$dir/$text" || fail "$text does not name the folder"
done
grep -q 'Copyright (c) 2026 the raiz developers' "$dir/LICENSE.txt" || fail "LICENSE.txt"

# The shipped program carries no debug sections.
debug=$(x86_64-w64-mingw32-objdump -h "$dir/raiz.exe" | grep -c '\.debug_' || true)
[ "$debug" = 0 ] || fail "raiz.exe holds $debug debug sections"

answer=$(wine "$dir/raiz.exe" --version </dev/null 2>/dev/null)
[ "$answer" = "raiz $version" ] || fail "raiz.exe --version answered: $answer"
echo "package-windows: passed"
