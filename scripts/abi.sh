#!/bin/sh
# The public ABI of libvloxmsg.so.1 against the baselines in abi/:
#   - its two entry points and the layout of every record they reach (the
#     envelope, all payload and element records), one baseline per
#     architecture, written by libabigail's abidw from a build with
#     debugging information, with type ids that hash the type (so that an
#     update's diff shows what changed, not a renumbering);
#   - the values of the public header's constants: every enumerator (the
#     message types, the result codes) and the version macros, one line
#     each in abi/constants.txt, as a program built with the header prints
#     them.
#
#   sh scripts/abi.sh            compares the builds and the header with the
#                                baselines; any change fails
#   sh scripts/abi.sh --update   writes the baselines anew
#
# A change of a record layout, an entry point or a constant fails until the
# baselines are updated on purpose, together with the version as README.md
# ("Versioning and ABI") says. The check also tests itself: a library built
# from a copy of vloxmsg.h with one field's type changed must fail against
# the native baseline, one from the header as it is must pass; a copy of the
# header with a result code or a message type number changed must fail the
# constants.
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
    --no-comp-dir-path --short-locs --no-show-locs --type-id-style hash"
# The constants of a copy of the public header: "NAME VALUE" for every
# enumerator of its enums and every version macro, in the header's order,
# from a program built with it.
constants() { # HEADER OUT
    {
        printf '#include "vloxmsg.h"\n#include <stdio.h>\n'
        printf '#define SHOW_TEXT(x) #x\n#define SHOW(x) SHOW_TEXT(x)\nint main(void) {\n'
        sed -n '/^enum vlox_[a-z_]* {/,/^};/s/^ *\(VLOX_[A-Z0-9_]*\) *=.*/    printf("%s %ld\\n", "\1", (long)\1);/p' "$1"
        sed -n 's/^#define \(VLOXMSG_VERSION[A-Z_]*\) .*/    printf("%s %s\\n", "\1", SHOW(\1));/p' "$1"
        printf '    return 0;\n}\n'
    } >"$TMP/constants.c"
    cc -std=c99 -I"$(dirname "$1")" "$TMP/constants.c" -o "$TMP/constants" && "$TMP/constants" >"$2"
}

status=0
constants src/vloxmsglib/vloxmsg.h "$TMP/constants.txt"
grep -q '^VLOX_ERR_PARSE -3$' "$TMP/constants.txt" || {
    echo "abi: the constants of vloxmsg.h could not be read"
    exit 1
}
if [ $update = yes ]; then
    # A new baseline goes with a new version: the constants or the ABI of
    # either library changed under the version of the old baselines fail.
    old_version=$(sed -n 's/^VLOXMSG_VERSION //p' abi/constants.txt 2>/dev/null || true)
    new_version=$(sed -n 's/^VLOXMSG_VERSION //p' "$TMP/constants.txt")
    if [ "$old_version" = "$new_version" ]; then
        changed=no
        cmp -s abi/constants.txt "$TMP/constants.txt" || changed="the constants"
        for pair in "$NATIVE:$native_lib" "armhf:$armhf_lib"; do
            arch=${pair%%:*} lib=${pair#*:}
            abidiff --fail-no-debug-info "abi/libvloxmsg.so.1.$arch.abi" "$lib" >/dev/null 2>&1 ||
                changed="the ABI on $arch"
        done
        if [ "$changed" != no ]; then
            echo "abi: $changed changed under version $new_version: change the version (README.md,"
            echo "\"Versioning and ABI\") and the changelogs first."
            exit 1
        fi
    fi
    cp "$TMP/constants.txt" abi/constants.txt
    echo "abi: wrote abi/constants.txt"
elif ! diff -u abi/constants.txt "$TMP/constants.txt"; then
    echo "abi: the constants of vloxmsg.h differ from abi/constants.txt. If the change is"
    echo "deliberate, change the version as README.md says and run sh scripts/abi.sh --update."
    status=1
else
    echo "abi: the constants of vloxmsg.h match abi/constants.txt"
fi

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
# ... and a changed result code or message type number fails the constants.
for change in 's/VLOX_ERR_PARSE = -3,/VLOX_ERR_PARSE = -5,/' \
    's/VLOX_MSG_WEATHER_INFO = 6002,/VLOX_MSG_WEATHER_INFO = 6012,/'; do
    mkdir -p "$TMP/constant"
    sed "$change" src/vloxmsglib/vloxmsg.h >"$TMP/constant/vloxmsg.h"
    constants "$TMP/constant/vloxmsg.h" "$TMP/changed-constants.txt"
    if cmp -s src/vloxmsglib/vloxmsg.h "$TMP/constant/vloxmsg.h" ||
        cmp -s abi/constants.txt "$TMP/changed-constants.txt"; then
        echo "abi self-test: a changed constant ($change) went unnoticed"
        status=1
    else
        echo "abi self-test: a changed constant ($change) fails the check"
    fi
done
exit $status
