# Sourced by the tests of this directory: runs from the top of the source
# tree, works in AUTOPKGTEST_TMP, and compiles for the architecture under
# test (DEB_HOST_GNU_TYPE is set when autopkgtest tests a cross
# architecture). check_consumer (scripts/check-consumer.sh) runs the
# consumer and compares its lines with tests/consumer/expected.txt.
set -eu
WORK=${AUTOPKGTEST_TMP:-$(mktemp -d)}
CROSS=${DEB_HOST_GNU_TYPE:+$DEB_HOST_GNU_TYPE-}
CC=${CROSS}gcc
PKG_CONFIG=${CROSS}pkg-config
fail=0
. scripts/check-consumer.sh
