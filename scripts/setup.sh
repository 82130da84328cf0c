#!/bin/sh
# Installs what building and testing need on Debian 12 (as root), only the
# packages that are missing.
set -eu
PACKAGES="cmake make g++ gcc pkg-config libyajl-dev libgtest-dev"
[ $# -gt 0 ] && PACKAGES="$PACKAGES $*"
missing=""
for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
fi
