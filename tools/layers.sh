#!/bin/sh
# Checks that each folder calls and includes only the folders it may use.
# Linking alone cannot tell: an object the program already pulls in resolves
# a call made the wrong way without complaint.
# Usage: tools/layers.sh <nm> <source folder> <folder>:<library>:<used,folders>...
nm=$1
src=$2
shift 2
found=0

defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
# Every symbol a library defines, with its folder.
for layer in "$@"; do
    folder=${layer%%:*}
    rest=${layer#*:}
    "$nm" -P -g --defined-only "${rest%%:*}" | awk -v folder="$folder" \
        '$2 ~ /^[TDBR]$/ { print $1, folder }' >>"$defined"
done

for layer in "$@"; do
    folder=${layer%%:*}
    rest=${layer#*:}
    library=${rest%%:*}
    [ -s "$library" ] || { echo "no library $library" >&2; exit 1; }
    reach=",$folder,${rest#*:},"
    "$nm" -P -A -u "$library" | awk -v folder="$folder" -v reach="$reach" '
        NR == FNR { owner[$1] = $2; next }
        ($2 in owner) && index(reach, "," owner[$2] ",") == 0 {
            object = $1; sub(/^.*\[/, "", object); sub(/\]:$/, "", object)
            print folder "/" object " calls " $2 " from " owner[$2] "/, which " folder " may not use"
            bad = 1
        }
        END { exit bad }' "$defined" - >&2 || found=1
    for file in "$src/$folder"/*.cpp "$src/$folder"/*.hpp; do
        [ -e "$file" ] || continue
        for used in $(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
            case $reach in
            *",$used,"*) ;;
            *) echo "$folder/${file##*/} includes from $used/, which $folder may not use" >&2
               found=1 ;;
            esac
        done
    done
done
exit $found
