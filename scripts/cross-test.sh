#!/bin/sh
# Cross-builds for 32-bit ARM (armhf) into build-armhf/ and runs every test
# under qemu user-mode emulation. Installs, on Debian 12 as root, only the
# packages that are missing (scripts/setup-cross.sh): the cross compilers,
# the armhf YAJL and GoogleTest (multiarch), and qemu-user.
#   BUILD_DIR (default build-armhf), BUILD_TYPE (default RelWithDebInfo)
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-armhf}

sh scripts/setup-cross.sh

cmake -S . -B "$BUILD_DIR" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake" \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$BUILD_DIR" -j "$(nproc)"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
