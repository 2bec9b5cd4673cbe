#!/bin/sh
# Configures and builds each tree, each with its own CMake options, every one
# even after another failed, then runs the tests of those that built
# (tools/ctest_trees.sh) and ends with one line a tree that did not build;
# fails when any tree failed to build or to pass.
# Usage: tools/test_trees.sh <jobs> <build folder> '<cmake options>' ...
jobs=$1
shift
built=""
broken=""
while [ $# -ge 2 ]; do
    tree=$1
    options=$2
    shift 2
    echo "cmake -S . -B $tree $options"
    # The options are words for CMake, split here on purpose.
    # shellcheck disable=SC2086
    if cmake -S . -B "$tree" $options && cmake --build "$tree" -j "$jobs"; then
        built="$built $tree"
    else
        broken="$broken $tree"
    fi
done
status=0
# shellcheck disable=SC2086
[ -z "$built" ] || sh tools/ctest_trees.sh "$jobs" $built || status=1
for tree in $broken; do
    echo "$tree: build FAILED"
    status=1
done
exit $status
