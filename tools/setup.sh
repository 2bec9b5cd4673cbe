#!/bin/sh
# Makes sure the build tools are here: g++, CMake and make, and the packages
# named on the command line. Run as root, it says what it installs and
# installs it; otherwise it prints the apt-get line and fails.
# Usage: tools/setup.sh [extra packages...]
set -e

missing=""
need() { # need <package> <test command...>
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}

# GoogleTest counts as present where CMake itself would find it.
cmake_finds_gtest() {
    probe=$(mktemp -d) || return 1
    printf '%s\n' 'cmake_minimum_required(VERSION 3.16)' 'project(probe CXX)' \
        'find_package(GTest REQUIRED)' >"$probe/CMakeLists.txt"
    found=0
    cmake -S "$probe" -B "$probe/build" || found=1
    rm -rf "$probe"
    return $found
}

need g++ command -v g++
need cmake command -v cmake
need make command -v make
for extra in "$@"; do
    case $extra in
    libgtest-dev) need libgtest-dev cmake_finds_gtest ;;
    tmux) need tmux command -v tmux ;;
    # Asked of this machine's own architecture: another's may be there too.
    libmpfr-dev) need libmpfr-dev dpkg -s "libmpfr-dev:$(dpkg --print-architecture)" ;;
    clang) need clang command -v clang++ ;;
    libclang-rt-dev) need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' ;;
    libbenchmark-dev) need libbenchmark-dev test -f /usr/include/benchmark/benchmark.h ;;
    dpkg-dev) need dpkg-dev command -v dpkg-shlibdeps ;;
    lintian) need lintian command -v lintian ;;
    # node and npm count as present wherever they come from.
    nodejs) need nodejs command -v node ;;
    npm) need npm command -v npm ;;
    chromium) need chromium command -v chromium ;;
    *) need "$extra" dpkg -s "$extra" ;;
    esac
done

[ -z "$missing" ] && exit 0

# Packages of another architecture (name:arch) come through multiarch.
foreign=""
for pkg in $missing; do
    case $pkg in
    *:*) arch=${pkg#*:}
         dpkg --print-foreign-architectures | grep -qx "$arch" && continue
         # Several packages of one architecture name it once.
         case " $foreign " in *" $arch "*) ;; *) foreign="$foreign $arch" ;; esac ;;
    esac
done

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    for arch in $foreign; do
        echo "Adding the $arch architecture"
        dpkg --add-architecture "$arch"
    done
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    # apt's log runs to hundreds of lines: it is shown only when apt fails.
    log=$(mktemp)
    # shellcheck disable=SC2086
    if ! { apt-get update -q && apt-get install -y -q --no-install-recommends $missing; } \
        >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "Installing the packages failed (apt's log above)" >&2
        exit 1
    fi
    rm -f "$log"
else
    echo "Missing packages. Install them as root (for example with sudo):" >&2
    for arch in $foreign; do
        echo "  dpkg --add-architecture $arch" >&2
    done
    [ -z "$foreign" ] || echo "  apt-get update" >&2
    echo "  apt-get install --no-install-recommends$missing" >&2
    exit 1
fi
