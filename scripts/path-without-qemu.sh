#!/bin/sh
# Fills DIR with links to every program on PATH except qemu's, for a PATH
# on which no emulator is found:  PATH=DIR cmake ...
#   sh scripts/path-without-qemu.sh DIR
set -eu
dir=$1
mkdir -p "$dir"
for d in $(echo "$PATH" | tr ':' ' '); do
    for f in "$d"/*; do
        name=${f##*/}
        case $name in qemu-* | '*') continue ;; esac
        [ -e "$dir/$name" ] || ln -s "$f" "$dir/$name"
    done
done
