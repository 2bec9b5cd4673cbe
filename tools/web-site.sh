#!/bin/sh
# Puts the web page together in SITE: the page and its script, the program
# (raiz.js and raiz.wasm from BUILD), the terminal from the npm packages in
# MODULES, and the manuals as pages of their own.
# Usage: tools/web-site.sh SITE BUILD MODULES
set -e
site=$1 build=$2 modules=$3
src=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$site"
mkdir -p "$site/xterm" "$site/manual"
cp "$src/web/index.html" "$src/web/term.js" "$build/raiz.js" "$build/raiz.wasm" "$site/"
cp "$src/LICENSE" "$site/LICENSE.txt"
xterm=$modules/@xterm/xterm
cp "$xterm/lib/xterm.js" "$xterm/css/xterm.css" "$site/xterm/"
cp "$xterm/LICENSE" "$site/xterm/LICENSE.txt"

# page <title> <lang> <text file> <out>: the text as it stands, in a page.
page() {
    {
        printf '<!doctype html>\n<html lang="%s">\n<head>\n<meta charset="utf-8">\n' "$2"
        printf '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        printf '<title>%s</title>\n</head>\n<body>\n<p><a href="../index.html">raiz</a></p>\n<pre>' "$1"
        sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' "$3"
        printf '</pre>\n</body>\n</html>\n'
    } >"$4"
}
manual() { # manual <page> <out>
    MANWIDTH=80 man -E utf8 -l "$1" 2>/dev/null | col -bx >"$2"
}
tmp=$(mktemp -d)
manual "$src/raiz.pt_BR.1" "$tmp/pt"
manual "$src/raiz.1" "$tmp/en"
page "raiz(1) — manual" pt-BR "$tmp/pt" "$site/manual/raiz.pt_BR.html"
page "raiz(1) — manual" en "$tmp/en" "$site/manual/raiz.html"
page "raiz — LEIAME" pt-BR "$src/LEIAME.md" "$site/manual/LEIAME.html"
page "raiz — README" en "$src/README.md" "$site/manual/README.html"
rm -rf "$tmp"
for f in "$site/manual/raiz.pt_BR.html" "$site/manual/raiz.html"; do
    grep -q 'raiz' "$f" || { echo "web-site: the manual page in $f came out empty" >&2; exit 1; }
done
