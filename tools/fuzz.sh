#!/bin/sh
# Runs one fuzz target for a bounded time from its committed seeds.
# Usage: tools/fuzz.sh <build folder> <target> <seconds> <seed>
set -e
build=$1
target=$2
seconds=$3
seed=$4
name=${target%_fuzz}
seeds=tests/fuzz/corpus/$name
work=$build/corpus/$name
artifacts=$build/artifacts
mkdir -p "$work" "$artifacts"

case $name in
parse) limits="-max_len=100" ;;  # a coefficient line holds at most 100 characters
format) limits="-max_len=128" ;;
run) limits="-max_len=1024 -timeout=20" ;;
softreal) limits="-max_len=21" ;;  # a mode byte and two 80-bit operands
realtext) limits="-max_len=102" ;;  # a mode byte, a sign byte and a coefficient line
polyline) limits="-max_len=400" ;;  # the longest line the target reads
*) limits="" ;;
esac

echo "== $target for ${seconds}s, seed $seed"
# New inputs go to the first folder, so the committed seeds stay as they are.
# shellcheck disable=SC2086
"$build/tests/fuzz/$target" $limits -max_total_time="$seconds" -seed="$seed" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "$work" "$seeds" 2>"$build/$name.log" || {
    tail -n 60 "$build/$name.log" >&2
    echo "$target failed; the input is in $artifacts" >&2
    exit 1
}
grep -E "^(#[0-9]+.*DONE|Done)" "$build/$name.log" || true
