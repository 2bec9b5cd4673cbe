#!/bin/sh
# Makes sure the build tools are here: installs what is missing when run as
# root, otherwise prints the apt-get line and fails.
# Usage: tools/setup.sh [extra packages...]
set -e

missing=""
need() { # need <package> <test command...>
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}

need g++ command -v g++
need cmake command -v cmake
need make command -v make
need libgtest-dev test -f /usr/include/gtest/gtest.h
for extra in "$@"; do
    case $extra in
    tmux) need tmux command -v tmux ;;
    clang) need clang command -v clang++ ;;
    libclang-rt-dev) need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' ;;
    libbenchmark-dev) need libbenchmark-dev test -f /usr/include/benchmark/benchmark.h ;;
    *) need "$extra" dpkg -s "$extra" ;;
    esac
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || true
    # shellcheck disable=SC2086
    apt-get install -y -q $missing
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install$missing" >&2
    exit 1
fi
