#!/bin/sh
# Installs, on Debian 12 as root, what the armhf cross build needs and only
# the packages that are missing: the cross compilers, the armhf YAJL and
# GoogleTest (multiarch), and qemu-user to run armhf programs.
set -eu
dpkg --print-foreign-architectures | grep -qx armhf || dpkg --add-architecture armhf
PACKAGES="cmake make pkg-config gcc-arm-linux-gnueabihf g++-arm-linux-gnueabihf
    libc6-dev:armhf libstdc++6:armhf libyajl-dev:armhf libgtest-dev:armhf"
missing=""
for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
# Either qemu-user or qemu-user-static provides qemu-arm.
command -v qemu-arm >/dev/null 2>&1 || command -v qemu-arm-static >/dev/null 2>&1 ||
    missing="$missing qemu-user"
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086 # one word per package
    apt-get install -y -qq --no-install-recommends $missing
fi
