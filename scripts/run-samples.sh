#!/bin/sh
# Sets everything up, builds, and runs the vloxmsg tool on every sample
# message in examples/.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/build.sh
status=0
for f in examples/*.json; do
    type=$(basename "$f" | cut -d_ -f1)
    echo "### vloxmsg $type $f"
    build/tools/vloxmsg "$type" "$f" || status=1
    echo
done
exit $status
