#!/bin/sh
# CI job: the build options as a packager uses them.
#  1. Testing off, GoogleTest unavailable (CMAKE_DISABLE_FIND_PACKAGE_GTest),
#     absolute library and include directories, staged with DESTDIR: the
#     configure must not look for GoogleTest, vloxmsg.pc must name the
#     absolute directories and require YAJL privately (its link flags
#     without --static name no YAJL), and a program must build against the
#     staged files through pkg-config with a sysroot.
#  2. BUILD_SHARED_LIBS=OFF: libvloxmsg.a defines the two entry points and
#     no other global name; tests/consumer builds against the installed
#     archive with pkg-config --static and with find_package, and runs; so
#     does the tool of that install.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail=0
. scripts/check-consumer.sh

echo "=== 1. testing off, no GoogleTest, absolute install directories, DESTDIR"
B=$TMP/build-abs
cmake -S . -B "$B" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_INSTALL_PREFIX=/opt/hu -DCMAKE_INSTALL_LIBDIR=/opt/hu/lib32 \
    -DCMAKE_INSTALL_INCLUDEDIR=/opt/hu/include/hu >"$TMP/abs.log" 2>&1 || {
    cat "$TMP/abs.log"
    exit 1
}
# CMake names the variables given with -D that nothing read, and only
# those: BUILD_TESTING must have been read, and the GoogleTest switch must
# not (no find_package(GTest) ran).
if grep -q 'BUILD_TESTING' "$TMP/abs.log"; then
    echo "BUILD_TESTING was not used by the project"
    fail=1
fi
if grep -q 'CMAKE_DISABLE_FIND_PACKAGE_GTest' "$TMP/abs.log"; then
    echo "  GoogleTest: not looked for"
else
    echo "the configure looked for GoogleTest although testing is off"
    fail=1
fi
cmake --build "$B" -j "$JOBS" >/dev/null
STAGE=$TMP/stage
DESTDIR=$STAGE cmake --install "$B" >/dev/null
PC=$STAGE/opt/hu/lib32/pkgconfig/vloxmsg.pc
sed 's/^/  vloxmsg.pc: /' "$PC"
grep -qx 'libdir=/opt/hu/lib32' "$PC" && grep -qx 'includedir=/opt/hu/include/hu' "$PC" &&
    grep -qx 'prefix=/opt/hu' "$PC" || {
    echo "vloxmsg.pc does not name the absolute install directories"
    fail=1
}
# YAJL is a private requirement of every vloxmsg.pc, for a static link
# (pkg-config --static); the shared library's link flags do not name it.
grep -qx 'Requires.private: yajl' "$PC" || {
    echo "the .pc of the shared library does not require YAJL privately"
    fail=1
}
# The staged root's pkgconfig directory, and the build machine's for
# yajl.pc, as a sysroot holds YAJL's development files too.
STAGED_PC=$STAGE/opt/hu/lib32/pkgconfig:$(pkg-config --variable pc_path pkg-config)
FLAGS=$(PKG_CONFIG_SYSROOT_DIR=$STAGE PKG_CONFIG_LIBDIR=$STAGED_PC pkg-config --cflags --libs vloxmsg)
case " $FLAGS " in
*" -lyajl "*)
    echo "pkg-config --libs vloxmsg names YAJL for the shared library"
    fail=1
    ;;
esac
echo "  pkg-config with the staging sysroot: $FLAGS"
# shellcheck disable=SC2086 # the flags are words
if cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c $FLAGS \
    -o "$TMP/consumer-abs" 2>"$TMP/cc.log"; then
    check_consumer "consumer (staged, pkg-config)" \
        env LD_LIBRARY_PATH="$STAGE/opt/hu/lib32" "$TMP/consumer-abs"
else
    echo "consumer (staged): FAILED to build:"
    cat "$TMP/cc.log"
    fail=1
fi

echo "=== 2. static library"
B=$TMP/build-static
PREFIX=$TMP/static
cmake -S . -B "$B" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$B" -j "$JOBS" >/dev/null
cmake --install "$B" --prefix "$PREFIX" >/dev/null
if ls "$PREFIX"/lib/libvloxmsg.so* >/dev/null 2>&1; then
    echo "a static build installed a shared library"
    fail=1
fi
cmake -DLIB="$PREFIX/lib/libvloxmsg.a" -P tests/check_exports.cmake || fail=1
grep -qx 'Requires.private: yajl' "$PREFIX/lib/pkgconfig/vloxmsg.pc" || {
    echo "the .pc of the static library does not require YAJL privately"
    fail=1
}
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
FLAGS=$(pkg-config --static --cflags --libs vloxmsg)
echo "  pkg-config --static --cflags --libs vloxmsg: $FLAGS"
# shellcheck disable=SC2086 # the flags are words
if cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c $FLAGS \
    -o "$TMP/consumer-static" 2>"$TMP/cc.log"; then
    check_consumer "consumer (static, pkg-config)" "$TMP/consumer-static"
else
    echo "consumer (static, pkg-config): FAILED to build:"
    cat "$TMP/cc.log"
    fail=1
fi
if { cmake -S tests/consumer -B "$TMP/consumer-cmake" -DCMAKE_PREFIX_PATH="$PREFIX" &&
    cmake --build "$TMP/consumer-cmake"; } >"$TMP/cmake.log" 2>&1; then
    check_consumer "consumer (static, find_package)" "$TMP/consumer-cmake/consumer"
else
    echo "consumer (static, find_package): FAILED to build:"
    cat "$TMP/cmake.log"
    fail=1
fi
for prog in "$TMP/consumer-static" "$TMP/consumer-cmake/consumer" "$PREFIX/bin/vloxmsg"; do
    if readelf -d "$prog" | grep -q 'libvloxmsg'; then
        echo "$prog loads a shared libvloxmsg"
        fail=1
    fi
done
out=$("$PREFIX/bin/vloxmsg" 6002 examples/6002_weather_info.json | tail -n 1)
if [ "$out" = "result: 0 (success)" ]; then
    echo "tool (static): ok"
else
    echo "tool (static): FAILED: $out"
    fail=1
fi

[ $fail -eq 0 ] && echo "build options: all passed"
exit $fail
