#!/bin/sh
# CI job: the target, 32-bit ARM (armhf).
#  1. Cross-builds into build-armhf/ and runs the whole test suite under
#     qemu user-mode emulation (scripts/cross-test.sh).
#  2. Cross-builds with testing off from a sysroot (CMAKE_SYSROOT) made of
#     the armhf Debian packages of the C library and YAJL, on a PATH
#     without qemu, for the prefix /usr, and stages the install with
#     DESTDIR: such a build must run no target program, must take its
#     headers, libraries and .pc files from the sysroot only, must configure
#     without a warning, and the staged tool must have no run path (its
#     library goes to /usr/lib/arm-linux-gnueabihf, where the loader looks).
set -eu
cd "$(dirname "$0")/../.."
start=$(date +%s)
sh scripts/cross-test.sh
echo "armhf tests: $(($(date +%s) - start)) s"

start=$(date +%s)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
SYSROOT=$TMP/sysroot
mkdir -p "$TMP/debs" "$SYSROOT"
(cd "$TMP/debs" && apt-get download -qq libc6:armhf libc6-dev:armhf linux-libc-dev:armhf \
    libcrypt1:armhf libcrypt-dev:armhf libgcc-s1:armhf libyajl2:armhf libyajl-dev:armhf \
    2>&1 | grep -v 'unsandboxed' || true)
for deb in "$TMP"/debs/*.deb; do
    dpkg-deb -x "$deb" "$SYSROOT"
done
sh scripts/path-without-qemu.sh "$TMP/noqemu-bin"
B=$TMP/build-sysroot
STAGE=$TMP/stage
if ! PATH=$TMP/noqemu-bin sh -c "cmake -S . -B '$B' -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_TOOLCHAIN_FILE='$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake' \
    -DCMAKE_SYSROOT='$SYSROOT' >'$TMP/configure.log' 2>&1 &&
    cmake --build '$B' -j '${JOBS:-$(nproc)}' && DESTDIR='$STAGE' cmake --install '$B'" \
    >"$TMP/build.log" 2>&1; then
    cat "$TMP/configure.log" "$TMP/build.log"
    exit 1
fi
fail=0
if grep -q 'CMake Warning' "$TMP/configure.log"; then
    echo "the sysroot build's configure warns:"
    cat "$TMP/configure.log"
    fail=1
else
    echo "configure: no warning"
fi
tool=$STAGE/usr/bin/vloxmsg
if readelf -d "$tool" | grep -E 'RUNPATH|RPATH'; then
    echo "the staged tool has a run path, although its library is in a directory the loader searches"
    fail=1
else
    echo "staged for /usr: the tool has no run path"
fi
[ -f "$STAGE/usr/lib/arm-linux-gnueabihf/libvloxmsg.so.1" ] || {
    echo "the staged library is not in /usr/lib/arm-linux-gnueabihf"
    fail=1
}
grep -q '^VLOXMSG_QEMU_ARM:FILEPATH=.*NOTFOUND$' "$B/CMakeCache.txt" || {
    echo "the sysroot build found an emulator on a PATH without qemu"
    fail=1
}
for var in YAJL_INCLUDE_DIRS YAJL_LIBRARY_DIRS; do
    dir=$(sed -n "s/^$var:INTERNAL=//p" "$B/CMakeCache.txt")
    case $dir in
    "$SYSROOT"/*) echo "$var: $dir" ;;
    *)
        echo "$var is not in the sysroot: $dir"
        fail=1
        ;;
    esac
done
for f in "$B/src/vloxmsglib/libvloxmsg.so.1" "$B/tools/vloxmsg"; do
    machine=$(readelf -h "$f" | sed -n 's/^ *Machine: *//p')
    echo "${f#"$B"/}: $machine"
    [ "$machine" = "ARM" ] || fail=1
done
[ $fail -eq 0 ] && echo "armhf sysroot build: $(($(date +%s) - start)) s, no emulator"
exit $fail
