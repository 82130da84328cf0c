#!/bin/sh
# CI job: the Debian packages, for amd64 natively and for armhf from the
# cross build, as a distribution builds and uses them.
# For each architecture:
#  - configure for /usr with testing off (the armhf build with no qemu on
#    PATH: it must need no emulator) and build the packages with cpack;
#  - check the three packages: names, architecture, dependencies, the
#    library's shlibs, and which files each one holds;
#  - install them into a scratch root with dpkg --root (unpacked: their
#    ldconfig call is the target system's business);
#  - build tests/consumer against the installed packages, with pkg-config
#    (through the scratch root as sysroot) and with find_package, and run it;
#  - run the installed tool: --version, --describe of every registered
#    type, and every sample message.
# armhf programs run under qemu-arm with the multiarch armhf runtime.
#   JOBS: parallel build jobs (default: the number of processors)
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh dpkg-dev file
sh scripts/setup-cross.sh
JOBS=${JOBS:-$(nproc)}
VERSION=$(sed -n 's/^#define VLOXMSG_VERSION "\(.*\)"$/\1/p' src/vloxmsglib/vloxmsg.h)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail=0
problem() {
    echo "  FAILED: $*"
    fail=1
}
. scripts/check-consumer.sh

NOQEMU=$TMP/noqemu-bin
sh scripts/path-without-qemu.sh "$NOQEMU"

# Checks, installs and uses the packages of one architecture; QEMU=yes
# runs its programs under qemu-arm.
check_packages() { # ARCH TRIPLE BUILD QEMU
    arch=$1 triple=$2 build=$3 qemu=$4
    lib=$build/libvloxmsg1_${VERSION}_$arch.deb
    dev=$build/libvloxmsg-dev_${VERSION}_$arch.deb
    tools=$build/vloxmsg-tools_${VERSION}_$arch.deb
    for deb in "$lib" "$dev" "$tools"; do
        [ -f "$deb" ] || {
            problem "no package $deb"
            return
        }
        [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || problem "$deb is not for $arch"
        echo "  ${deb##*/}: Depends: $(dpkg-deb -f "$deb" Depends)"
    done
    dpkg-deb -f "$lib" Depends | grep -q 'libyajl2' || problem "libvloxmsg1 does not depend on libyajl2"
    for deb in "$dev" "$tools"; do
        dpkg-deb -f "$deb" Depends | grep -q "libvloxmsg1 (= $VERSION)" ||
            problem "${deb##*/} does not depend on libvloxmsg1 (= $VERSION)"
    done
    mkdir -p "$TMP/ctl-$arch"
    dpkg-deb -e "$lib" "$TMP/ctl-$arch"
    grep -qx "libvloxmsg 1 libvloxmsg1 (>= $VERSION)" "$TMP/ctl-$arch/shlibs" ||
        problem "libvloxmsg1 has no shlibs entry for libvloxmsg.so.1"
    # Which package holds which file.
    contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sort | tr '\n' ' '; }
    want_lib="./usr/lib/$triple/libvloxmsg.so.1 ./usr/lib/$triple/libvloxmsg.so.1.0.0 "
    want_dev="./usr/include/vloxmsg.h ./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfig.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgConfigVersion.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets-relwithdebinfo.cmake \
./usr/lib/$triple/cmake/vloxmsg/vloxmsgTargets.cmake ./usr/lib/$triple/libvloxmsg.so \
./usr/lib/$triple/pkgconfig/vloxmsg.pc "
    want_tools="./usr/bin/vloxmsg ./usr/share/man/man1/vloxmsg.1.gz "
    [ "$(contents "$lib")" = "$want_lib" ] || problem "libvloxmsg1 holds: $(contents "$lib")"
    [ "$(contents "$dev")" = "$want_dev" ] || problem "libvloxmsg-dev holds: $(contents "$dev")"
    [ "$(contents "$tools")" = "$want_tools" ] || problem "vloxmsg-tools holds: $(contents "$tools")"

    # Install into a scratch root of its own.
    root=$TMP/root-$arch
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    [ "$arch" = "$(dpkg --print-architecture)" ] || dpkg --root="$root" --add-architecture "$arch"
    dpkg --root="$root" --force-depends --unpack "$lib" "$dev" "$tools" >"$TMP/dpkg.log" 2>&1 || {
        problem "dpkg --unpack into the scratch root:"
        cat "$TMP/dpkg.log"
        return
    }
    echo "  installed into $root: $(dpkg-query --root="$root" -W -f='${Package} ' 2>/dev/null)"
    libdir=$root/usr/lib/$triple
    # Runs a program of the architecture with the installed library.
    if [ "$qemu" = yes ]; then
        run() { qemu-arm -L / -E LD_LIBRARY_PATH="$libdir" "$@"; }
    else
        run() { env LD_LIBRARY_PATH="$libdir" "$@"; }
    fi

    # The outside program against the installed packages.
    case $arch in
    armhf)
        cc=arm-linux-gnueabihf-gcc
        cmake_args="-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake"
        ;;
    *)
        cc=cc
        cmake_args=""
        ;;
    esac
    flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$libdir/pkgconfig \
        pkg-config --cflags --libs vloxmsg) || {
        problem "pkg-config does not find the installed vloxmsg.pc"
        return
    }
    echo "  pkg-config --cflags --libs vloxmsg: $flags"
    # shellcheck disable=SC2086 # the flags are words
    if $cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c $flags \
        -o "$TMP/consumer-pc-$arch" 2>"$TMP/cc.log"; then
        check_consumer "consumer (pkg-config)" run "$TMP/consumer-pc-$arch"
    else
        problem "consumer (pkg-config) does not build:"
        cat "$TMP/cc.log"
    fi
    # shellcheck disable=SC2086 # no arguments or one
    if { cmake -S tests/consumer -B "$TMP/consumer-cmake-$arch" $cmake_args \
        -Dvloxmsg_DIR="$libdir/cmake/vloxmsg" &&
        cmake --build "$TMP/consumer-cmake-$arch"; } >"$TMP/cmake.log" 2>&1; then
        check_consumer "consumer (find_package)" run "$TMP/consumer-cmake-$arch/consumer"
    else
        problem "consumer (find_package) does not build:"
        cat "$TMP/cmake.log"
    fi

    # The installed tool, with the installed library.
    tool=$root/usr/bin/vloxmsg
    out=$(run "$tool" --version)
    [ "$out" = "vloxmsg $VERSION" ] || problem "vloxmsg --version printed: $out"
    described=0
    for type in $(run "$tool" --list | cut -f1); do
        if run "$tool" --describe "$type" >"$TMP/describe.out" 2>&1 && head -n 1 "$TMP/describe.out" | grep -q "^$type " &&
            [ "$(wc -l <"$TMP/describe.out")" -gt 1 ]; then
            described=$((described + 1))
        else
            problem "vloxmsg --describe $type:"
            cat "$TMP/describe.out"
        fi
    done
    parsed=0
    for f in examples/*.json; do
        type=$(basename "$f" | cut -d_ -f1)
        last=$(run "$tool" "$type" "$f" | tail -n 1)
        if [ "$last" = "result: 0 (success)" ]; then
            parsed=$((parsed + 1))
        else
            problem "vloxmsg $type $f: $last"
        fi
    done
    echo "  installed tool: --describe of $described types, $parsed samples parsed"
}

echo "=== amd64: native build and packages"
arch=$(dpkg --print-architecture)
B=$TMP/build-$arch
cmake -S . -B "$B" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$B" -j "$JOBS" >/dev/null
(cd "$B" && cpack -G DEB >"$TMP/cpack.log" 2>&1) || {
    cat "$TMP/cpack.log"
    exit 1
}
check_packages "$arch" "$(dpkg-architecture -qDEB_HOST_MULTIARCH)" "$B" no

echo "=== armhf: cross build without an emulator, and packages"
B=$TMP/build-armhf
if ! PATH=$NOQEMU sh -c "cmake -S . -B '$B' -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE='$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake' &&
    cmake --build '$B' -j '$JOBS' && cd '$B' && cpack -G DEB" >"$TMP/armhf.log" 2>&1; then
    cat "$TMP/armhf.log"
    exit 1
fi
grep -q '^VLOXMSG_QEMU_ARM:FILEPATH=.*NOTFOUND$' "$B/CMakeCache.txt" ||
    problem "the cross build found an emulator on a PATH without qemu"
check_packages armhf arm-linux-gnueabihf "$B" yes

[ $fail -eq 0 ] && echo "packages: all passed"
exit $fail
