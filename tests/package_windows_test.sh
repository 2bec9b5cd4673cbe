#!/bin/sh
# Unpacks the Windows zip into a scratch folder and checks what it holds:
# the program, which answers its version under Wine, and the texts in both
# languages with CR LF line ends.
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
expected="LEIAME.txt LICENSE.txt README.txt raiz.exe raiz.pt_BR.txt raiz.txt"
held=$(cd "$dir" && ls | sort | tr '\n' ' ' | sed 's/ $//')
[ "$held" = "$expected" ] || fail "holds: $held; expected: $expected"

for text in LEIAME.txt LICENSE.txt README.txt raiz.pt_BR.txt raiz.txt; do
    [ -s "$dir/$text" ] || fail "$text is empty"
    # Every line ends in CR LF: no LF without its CR.
    bare=$(tr -d '\n' <"$dir/$text" | wc -c)
    crs=$(tr -cd '\r' <"$dir/$text" | wc -c)
    lfs=$(tr -cd '\n' <"$dir/$text" | wc -c)
    [ "$crs" = "$lfs" ] || fail "$text: $lfs line ends, $crs of them CR LF"
    [ "$bare" -gt "$crs" ] || fail "$text holds no text"
done
grep -q 'EXIT STATUS' "$dir/raiz.txt" || fail "raiz.txt is not the English manual"
grep -q 'CÓDIGO DE SAÍDA' "$dir/raiz.pt_BR.txt" || fail "raiz.pt_BR.txt is not the Portuguese manual"
grep -q 'Copyright (c) 2026 the raiz developers' "$dir/LICENSE.txt" || fail "LICENSE.txt"
grep -q '^# raiz' "$dir/LEIAME.txt" || fail "LEIAME.txt"

# The shipped program carries no debug sections.
debug=$(x86_64-w64-mingw32-objdump -h "$dir/raiz.exe" | grep -c '\.debug_' || true)
[ "$debug" = 0 ] || fail "raiz.exe holds $debug debug sections"
# The manual texts are UTF-8, not escapes of its bytes.
! grep -q '\\x[c-f][0-9a-f]' "$dir/raiz.pt_BR.txt" || fail "raiz.pt_BR.txt holds escaped bytes"
grep -q 'saída' "$dir/raiz.pt_BR.txt" || fail "raiz.pt_BR.txt lost its accents"

answer=$(wine "$dir/raiz.exe" --version </dev/null 2>/dev/null)
[ "$answer" = "raiz $version" ] || fail "raiz.exe --version answered: $answer"
echo "package-windows: passed"
