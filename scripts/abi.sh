#!/bin/sh
# The public ABI of libvloxmsg.so.1 (its two entry points and the layout of
# every record they reach: the envelope, all payload and element records)
# against the baselines in abi/, one per architecture, written by
# libabigail's abidw from a build with debugging information.
#
#   sh scripts/abi.sh            abidiff of the built libraries against the
#                                baselines; any change fails
#   sh scripts/abi.sh --update   writes the baselines anew from the builds
#
# A change of a record layout or an entry point fails until the baselines
# are updated on purpose, together with the version as README.md
# ("Versioning and ABI") says. The check also tests itself:
# a library built from a copy of vloxmsg.h with one field's type changed
# must fail against the native baseline, one from the header as it is must
# pass.
#   BUILD_DIR        native build (default: build-ci when configured, else
#                    build-abi, configured here as RelWithDebInfo)
#   ARMHF_BUILD_DIR  armhf build (default: build-armhf when configured,
#                    else build-abi-armhf, cross-built here without tests)
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh abigail-tools
sh scripts/setup-cross.sh
update=no
[ "${1:-}" = "--update" ] && update=yes
NATIVE=$(dpkg --print-architecture)
JOBS=${JOBS:-$(nproc)}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The library of DIR, else of the configured build CI_DIR, else of
# build-abi-ARCH (configured here); built, its path printed.
library() { # ARCH DIR CI_DIR [CMAKE ARGS...]
    arch=$1 dir=$2 ci_dir=$3
    shift 3
    if [ -z "$dir" ]; then
        dir=build-abi-$arch
        [ -f "$ci_dir/CMakeCache.txt" ] && dir=$ci_dir
    fi
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
            -DVLOXMSG_BUILD_TOOLS=OFF "$@" >/dev/null
    fi
    cmake --build "$dir" -j "$JOBS" --target vloxmsg >/dev/null
    echo "$dir/src/vloxmsglib/libvloxmsg.so.1"
}
native_lib=$(library "$NATIVE" "${BUILD_DIR:-}" build-ci)
armhf_lib=$(library armhf "${ARMHF_BUILD_DIR:-}" build-armhf \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake")

# Only the types of the public header (named by its absolute path, as the
# debugging information has it), without the build's paths and without
# source locations, so that an edit of the header's comments leaves the
# baselines as they are.
ABIDW="abidw --header-file $PWD/src/vloxmsglib/vloxmsg.h --drop-private-types --no-corpus-path
    --no-comp-dir-path --short-locs --no-show-locs"
status=0
for pair in "$NATIVE:$native_lib" "armhf:$armhf_lib"; do
    arch=${pair%%:*} lib=${pair#*:}
    baseline=abi/libvloxmsg.so.1.$arch.abi
    if [ $update = yes ]; then
        $ABIDW "$lib" >"$baseline"
        grep -q "<class-decl name='vlox_json_msg' size-in-bits=" "$baseline" || {
            echo "abi: $baseline holds no layout of vlox_json_msg (is $lib built from this tree?)"
            exit 1
        }
        echo "abi: wrote $baseline from $lib"
        continue
    fi
    [ -f "$baseline" ] || {
        echo "abi: no baseline $baseline (sh scripts/abi.sh --update writes it)"
        status=1
        continue
    }
    rc=0
    abidiff --fail-no-debug-info "$baseline" "$lib" >"$TMP/report" 2>&1 || rc=$?
    if [ $rc -eq 0 ]; then
        echo "abi ($arch): $lib matches $baseline"
    else
        cat "$TMP/report"
        echo "abi ($arch): $lib differs from $baseline (abidiff exit status $rc). If the change"
        echo "is deliberate, change the version as README.md says and run sh scripts/abi.sh --update."
        status=1
    fi
done
[ $update = yes ] && exit 0

# The check bites: stand-in libraries with the same two entry points and
# version node, built from the header as it is and from a copy in which the
# city name of weather_city_city is an integer.
mkdir -p "$TMP/same" "$TMP/changed"
cp src/vloxmsglib/vloxmsg.h "$TMP/same/vloxmsg.h"
sed 's/^\(    \)char \*city_name;\(.*\)$/\1int32_t city_name;\2/' src/vloxmsglib/vloxmsg.h >"$TMP/changed/vloxmsg.h"
cmp -s "$TMP/same/vloxmsg.h" "$TMP/changed/vloxmsg.h" && {
    echo "abi self-test: the header copy did not change"
    exit 1
}
cat >"$TMP/stub.cpp" <<'STUB'
#include "vloxmsg.h"
int32_t vlox_parse_json_msg(const char *, vlox_json_msg **, int32_t) { return VLOX_ERR_NO_TYPE; }
int32_t vlox_delete_json_msg(vlox_json_msg *) { return 0; }
STUB
for v in same changed; do
    c++ -std=c++17 -g -O2 -shared -fPIC -DVLOXMSG_BUILDING -I"$TMP/$v" \
        -Wl,--version-script=src/vloxmsglib/libvloxmsg.map -Wl,-soname,libvloxmsg.so.1 \
        "$TMP/stub.cpp" -o "$TMP/$v/libvloxmsg.so.1"
done
baseline=abi/libvloxmsg.so.1.$NATIVE.abi
if ! abidiff --fail-no-debug-info "$baseline" "$TMP/same/libvloxmsg.so.1" >"$TMP/report" 2>&1; then
    cat "$TMP/report"
    echo "abi self-test: a stand-in built from the header as it is differs from $baseline"
    status=1
elif abidiff --fail-no-debug-info "$baseline" "$TMP/changed/libvloxmsg.so.1" >"$TMP/report" 2>&1 ||
    ! grep -q "type of 'char\* city_name' changed" "$TMP/report"; then
    cat "$TMP/report"
    echo "abi self-test: a changed field type went unnoticed"
    status=1
else
    echo "abi self-test: a changed field type fails the check"
fi
exit $status
