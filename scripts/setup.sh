#!/bin/sh
# Installs what building and testing need on Debian 12 (as root), only the
# packages that are missing.
set -eu
PACKAGES="cmake make g++ gcc pkg-config libyajl-dev libgtest-dev python3-jsonschema"
[ $# -gt 0 ] && PACKAGES="$PACKAGES $*"
# A package counts as present when its native (or architecture-independent)
# copy is installed; a foreign-architecture copy alone does not count.
arch=$(dpkg --print-architecture)
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$p" 2>/dev/null |
        grep -Eq "^($arch|all) installed$" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
fi
