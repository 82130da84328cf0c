#!/bin/sh
# CI job: cross-builds for the target, 32-bit ARM (armhf), into
# build-armhf/ and runs the whole test suite under qemu user-mode emulation.
set -eu
cd "$(dirname "$0")/../.."
start=$(date +%s)
sh scripts/cross-test.sh
echo "armhf job: $(($(date +%s) - start)) s"
