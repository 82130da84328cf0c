#!/bin/sh
# CI job: the public ABI of libvloxmsg.so.1, for the build machine and for
# armhf, against the baselines in abi/ (scripts/abi.sh, with libabigail's
# abidiff); the libraries of the earlier jobs' build-ci/ and build-armhf/
# are used when they are there.
set -eu
cd "$(dirname "$0")/../.."
exec sh scripts/abi.sh
