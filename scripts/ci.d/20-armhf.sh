#!/bin/sh
# CI job: the target, 32-bit ARM (armhf).
#  1. Cross-builds into build-armhf/ and runs the whole test suite under
#     qemu user-mode emulation (scripts/cross-test.sh); then the frame's,
#     the tree's and the golden tests again on a core without NEON (qemu's
#     Cortex-R5F), where the library finds a text's length another way.
#  2. Cross-builds with testing off from a sysroot (CMAKE_SYSROOT) made of
#     the armhf Debian packages of the C library and YAJL, on a PATH
#     without qemu, for the prefix /usr, and stages the install with
#     DESTDIR: such a build must run no target program, must take its
#     headers, libraries and .pc files from the sysroot only, must configure
#     without a warning, and the staged tool must have no run path (its
#     library goes to /usr/lib/arm-linux-gnueabihf, where the loader looks).
#  3. The build that a Yocto recipe makes (docs/integrating.md), with the
#     same sysroot: a toolchain file written as Yocto's cmake class writes
#     it (the compilers, --sysroot and the target flags in CMAKE_C_FLAGS,
#     the sysroot and a directory of build tools as CMAKE_FIND_ROOT_PATH,
#     no CMAKE_SYSROOT), pkg-config through PKG_CONFIG_SYSROOT_DIR and
#     PKG_CONFIG_LIBDIR, the class's configure options (relative install
#     directories, libdir /usr/lib) with the recipe's -DBUILD_TESTING=OFF,
#     and its compile and install steps. The staged files must name no
#     build directory, the library must be in /usr/lib with its .pc and
#     CMake package, the tool must have no run path outside the install;
#     tests/consumer must then build with that toolchain file against the
#     sysroot and the staged files, as a recipe that depends on vloxmsg
#     builds, and run under qemu-arm with the staged library, as must the
#     staged tool, whose version must be the library's.
set -eu
cd "$(dirname "$0")/../.."
start=$(date +%s)
sh scripts/cross-test.sh
(cd build-armhf && QEMU_CPU=cortex-r5f ctest --output-on-failure -j "$(nproc)" -R '^(Frame|Tree|Golden)\.')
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

echo "=== the build of a Yocto recipe (cmake class), with the same sysroot"
start=$(date +%s)
VERSION=$(sed -n 's/^#define VLOXMSG_VERSION "\(.*\)"$/\1/p' src/vloxmsglib/vloxmsg.h)
WORKDIR=$TMP/yocto
NATIVE_ROOT=$WORKDIR/recipe-sysroot-native
mkdir -p "$NATIVE_ROOT/usr"
# The build tools that the recipe's native sysroot would hold, without an
# emulator, found through CMAKE_FIND_ROOT_PATH as the class finds them.
ln -s "$TMP/noqemu-bin" "$NATIVE_ROOT/usr/bin"
# What the class writes into WORKDIR/toolchain.cmake, with its variables'
# values for an armhf machine: HOST_CC_ARCH, TOOLCHAIN_OPTIONS (--sysroot),
# CFLAGS (with the prefix maps that keep build paths out of the binaries)
# and LDFLAGS.
DEBUG_DIR=/usr/src/debug/vloxmsg/$VERSION
SRC_MAP="-fmacro-prefix-map=$PWD=$DEBUG_DIR -fdebug-prefix-map=$PWD=$DEBUG_DIR -fdebug-prefix-map=$WORKDIR/build=$DEBUG_DIR"
SRC_MAP="$SRC_MAP -fmacro-prefix-map=$SYSROOT= -fdebug-prefix-map=$SYSROOT= -fdebug-prefix-map=$NATIVE_ROOT="
CFLAGS_Y="-mfloat-abi=hard --sysroot=$SYSROOT -O2 -pipe -g -feliminate-unused-debug-types $SRC_MAP"
LDFLAGS_Y="-mfloat-abi=hard --sysroot=$SYSROOT -Wl,-O1 -Wl,--hash-style=gnu -Wl,--as-needed -Wl,-z,relro,-z,now"
cat >"$WORKDIR/toolchain.cmake" <<TOOLCHAIN
set( CMAKE_SYSTEM_NAME Linux )
set( CMAKE_SYSTEM_PROCESSOR arm )
set( CMAKE_C_COMPILER arm-linux-gnueabihf-gcc )
set( CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++ )
set( CMAKE_ASM_COMPILER arm-linux-gnueabihf-gcc )
find_program( CMAKE_AR arm-linux-gnueabihf-ar DOC "Archiver" REQUIRED )
set( CMAKE_C_FLAGS "$CFLAGS_Y" CACHE STRING "CFLAGS" )
set( CMAKE_CXX_FLAGS "$CFLAGS_Y" CACHE STRING "CXXFLAGS" )
set( CMAKE_C_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "Additional CFLAGS for release" )
set( CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "Additional CXXFLAGS for release" )
set( CMAKE_C_LINK_FLAGS "$LDFLAGS_Y" CACHE STRING "LDFLAGS" )
set( CMAKE_CXX_LINK_FLAGS "$LDFLAGS_Y" CACHE STRING "LDFLAGS" )
set( CMAKE_FIND_ROOT_PATH $SYSROOT $NATIVE_ROOT )
set( CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY )
set( CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY )
set( CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY )
set( CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY )
set( CMAKE_PROGRAM_PATH "/" )
set( CMAKE_INSTALL_RPATH "" )
set( CMAKE_BUILD_RPATH_USE_ORIGIN ON )
set( CMAKE_LIBRARY_PATH /usr/lib /lib )
list(APPEND CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
TOOLCHAIN
# do_configure, do_compile and do_install of the class, with the recipe's
# EXTRA_OECMAKE (-DBUILD_TESTING=OFF); pkg-config as the pkgconfig class
# sets it up; the build tools of the native sysroot only on PATH.
YB=$WORKDIR/build
D=$WORKDIR/image
ypath=$NATIVE_ROOT/usr/bin
yocto_pc() { # SYSROOT
    echo "$1/usr/lib/pkgconfig:$1/usr/lib/arm-linux-gnueabihf/pkgconfig:$1/usr/share/pkgconfig"
}
if ! PATH=$ypath PKG_CONFIG_SYSROOT_DIR=$SYSROOT PKG_CONFIG_LIBDIR=$(yocto_pc "$SYSROOT") sh -c "
    cmake -G 'Unix Makefiles' -S '$PWD' -B '$YB' \
    -DCMAKE_INSTALL_PREFIX:PATH=/usr -DCMAKE_INSTALL_BINDIR:PATH=bin -DCMAKE_INSTALL_SBINDIR:PATH=sbin \
    -DCMAKE_INSTALL_LIBEXECDIR:PATH=libexec -DCMAKE_INSTALL_SYSCONFDIR:PATH=/etc \
    -DCMAKE_INSTALL_SHAREDSTATEDIR:PATH=com -DCMAKE_INSTALL_LOCALSTATEDIR:PATH=/var \
    -DCMAKE_INSTALL_LIBDIR:PATH=lib -DCMAKE_INSTALL_INCLUDEDIR:PATH=include \
    -DCMAKE_INSTALL_DATAROOTDIR:PATH=share -DLIB_SUFFIX= -DCMAKE_INSTALL_SO_NO_EXE=0 \
    -DCMAKE_TOOLCHAIN_FILE='$WORKDIR/toolchain.cmake' -DCMAKE_NO_SYSTEM_FROM_IMPORTED=1 \
    -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DFETCHCONTENT_FULLY_DISCONNECTED=ON \
    -DBUILD_TESTING=OFF -Wno-dev >'$TMP/yocto-configure.log' 2>&1 &&
    cmake --build '$YB' --target all -j '${JOBS:-$(nproc)}' &&
    DESTDIR='$D' cmake --build '$YB' --target install" >"$TMP/yocto-build.log" 2>&1; then
    cat "$TMP/yocto-configure.log" "$TMP/yocto-build.log"
    echo "the Yocto-style build failed"
    exit 1
fi
staged=$(cd "$D" && find . -type f -o -type l | sort | tr '\n' ' ')
echo "staged: $staged"
for f in ./usr/include/vloxmsg.h ./usr/lib/libvloxmsg.so.1.0.0 ./usr/lib/libvloxmsg.so.1 ./usr/lib/libvloxmsg.so \
    ./usr/lib/pkgconfig/vloxmsg.pc ./usr/lib/cmake/vloxmsg/vloxmsgConfig.cmake ./usr/bin/vloxmsg \
    ./usr/share/man/man1/vloxmsg.1.gz; do
    case " $staged " in
    *" $f "*) ;;
    *)
        echo "the Yocto-style install has no $f"
        fail=1
        ;;
    esac
done
# Yocto's buildpaths check: no staged file names the work directory (the
# sysroot included) or the source tree.
for path in "$TMP" "$PWD"; do
    if grep -rlF "$path" "$D" >"$TMP/buildpaths"; then
        while read -r f; do
            echo "${f#"$D"} names $path: $(strings -a "$f" | grep -F "$path" | head -n 3 | tr '\n' ' ')"
        done <"$TMP/buildpaths"
        fail=1
    fi
done
grep -qx 'Requires.private: yajl' "$D/usr/lib/pkgconfig/vloxmsg.pc" || {
    echo "the staged vloxmsg.pc does not require YAJL privately"
    fail=1
}
runpath=$(readelf -d "$D/usr/bin/vloxmsg" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
# shellcheck disable=SC2016 # the run path as it stands, $ORIGIN unexpanded
case $runpath in
"" | '$ORIGIN/../lib') echo "staged tool: run path ${runpath:-none}" ;;
*)
    echo "the staged tool has the run path $runpath"
    fail=1
    ;;
esac
# A recipe that depends on vloxmsg: its sysroot holds the C library's and
# YAJL's files and what vloxmsg staged.
RSYS=$WORKDIR/dependent-sysroot
cp -a "$SYSROOT" "$RSYS"
cp -a "$D/." "$RSYS/"
sed "s|$SYSROOT|$RSYS|g" "$WORKDIR/toolchain.cmake" >"$WORKDIR/dependent-toolchain.cmake"
if ! PATH=$ypath PKG_CONFIG_SYSROOT_DIR=$RSYS PKG_CONFIG_LIBDIR=$(yocto_pc "$RSYS") sh -c "
    cmake -S tests/consumer -B '$WORKDIR/consumer' -DCMAKE_TOOLCHAIN_FILE='$WORKDIR/dependent-toolchain.cmake' \
    -Wno-dev && cmake --build '$WORKDIR/consumer'" >"$TMP/yocto-consumer.log" 2>&1; then
    cat "$TMP/yocto-consumer.log"
    echo "tests/consumer does not build against the staged files"
    exit 1
fi
found=$(sed -n 's/^vloxmsg_DIR:PATH=//p' "$WORKDIR/consumer/CMakeCache.txt")
[ "$found" = "$RSYS/usr/lib/cmake/vloxmsg" ] || {
    echo "the dependent build found vloxmsg in $found"
    fail=1
}
. scripts/check-consumer.sh
check_consumer "consumer against the staged files (under qemu-arm)" qemu-arm -L "$RSYS" "$WORKDIR/consumer/consumer"
out=$(qemu-arm -L "$RSYS" "$RSYS/usr/bin/vloxmsg" --version 2>&1) || true
last=$(qemu-arm -L "$RSYS" "$RSYS/usr/bin/vloxmsg" 6002 examples/6002_weather_info.json 2>&1 | tail -n 1) || true
if [ "$out" = "vloxmsg $VERSION" ] && [ "$last" = "result: 0 (success)" ]; then
    echo "staged tool: $out, parses with the staged library"
else
    echo "the staged tool printed '$out' and '$last'"
    fail=1
fi
[ $fail -eq 0 ] && echo "armhf Yocto-style build: $(($(date +%s) - start)) s"
exit $fail
