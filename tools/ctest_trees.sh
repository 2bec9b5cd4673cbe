#!/bin/sh
# Runs ctest in each build folder named, every one even after a failure,
# shows why each skipped test was skipped (ctest names them without it) and
# ends with one line a folder; fails when any folder failed.
# Usage: tools/ctest_trees.sh <jobs> <build folder>...
jobs=$1
shift
summary=""
status=0
for tree in "$@"; do
    if (cd "$tree" && ctest -j "$jobs" --output-on-failure); then
        result=passed
    else
        result=FAILED
        status=1
    fi
    log=$tree/Testing/Temporary/LastTest.log
    # A skipped GoogleTest case prints "<file>:<line>: Skipped", its reason,
    # then "[  SKIPPED ]".
    [ -f "$log" ] && awk '
        /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; taking = 0; next }
        /: Skipped$/ { taking = 1; next }
        taking && /^\[  SKIPPED \]/ { printf "Skipped %s: %s\n", name, reason; taking = 0; next }
        taking { reason = reason (reason == "" ? "" : " ") $0 }
    ' "$log"
    summary="$summary$tree: $result
"
done
printf '%s' "$summary"
exit $status
