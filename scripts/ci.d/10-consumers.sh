#!/bin/sh
# Installs the library into a temporary prefix and builds the outside
# program tests/consumer/consumer.c against it twice, as users do: with
# pkg-config and with CMake's find_package. Both must print the parsed
# weather report (tests/consumer/expected.txt). Also checks that the
# installed library exports exactly the two entry points, and that the
# installed tool runs it. Last, the example program of README.md
# (examples/show_weather.c, which must hold the README's code as it
# stands there) is built the same way and run on the sample weather report.
#   CONSUMER_BUILD: build tree to install from (default: build-ci/ when it
#   holds a configured build, else build-consumer/, configured here)
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh

BUILD=${CONSUMER_BUILD:-}
if [ -z "$BUILD" ]; then
    if [ -f build-ci/CMakeCache.txt ]; then BUILD=build-ci; else BUILD=build-consumer; fi
fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" >/dev/null

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
PREFIX=$TMP/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
LIB=$(ls "$PREFIX"/lib/libvloxmsg.so.*.*.*)
echo "installed from $BUILD: $(cd "$PREFIX" && find . -type f -o -type l | sort | tr '\n' ' ')"

fail=0
. scripts/check-consumer.sh

# The installed library, not the build tree's, exports only the entry points.
cmake -DLIB="$LIB" -P tests/check_exports.cmake || fail=1

# 1. pkg-config, as the plain compiler command a Makefile would use.
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
FLAGS=$(pkg-config --cflags --libs vloxmsg)
echo "pkg-config --cflags --libs vloxmsg: $FLAGS"
# The flags must name the installed prefix, wherever it was installed to.
inc=no libdir=no
for f in $FLAGS; do
    case $f in
    -I*) [ "$(readlink -f "${f#-I}")" = "$(readlink -f "$PREFIX/include")" ] && inc=yes ;;
    -L*) [ "$(readlink -f "${f#-L}")" = "$(readlink -f "$PREFIX/lib")" ] && libdir=yes ;;
    esac
done
if [ $inc != yes ] || [ $libdir != yes ]; then
    echo "pkg-config: the flags do not point into the installed prefix $PREFIX"
    fail=1
fi
# shellcheck disable=SC2086 # the flags are words
if cc -std=c99 -Wall -Wextra -pedantic -Werror tests/consumer/consumer.c $FLAGS \
    -o "$TMP/consumer-pc" 2>"$TMP/pc.log"; then
    check_consumer "consumer (pkg-config)" env LD_LIBRARY_PATH="$PREFIX/lib" "$TMP/consumer-pc"
else
    echo "consumer (pkg-config): FAILED to build:"
    cat "$TMP/pc.log"
    fail=1
fi

# 2. CMake's find_package in a project of its own.
if ! { cmake -S tests/consumer -B "$TMP/cmake" -DCMAKE_PREFIX_PATH="$PREFIX" &&
    cmake --build "$TMP/cmake"; } >"$TMP/cmake.log" 2>&1; then
    echo "consumer (CMake): FAILED to build:"
    cat "$TMP/cmake.log"
    exit 1
fi
found=$(sed -n 's/^vloxmsg_DIR:PATH=//p' "$TMP/cmake/CMakeCache.txt")
if [ "$found" != "$PREFIX/lib/cmake/vloxmsg" ]; then
    echo "consumer (CMake): found the package in $found, not in $PREFIX"
    fail=1
fi
# Runs through the build tree's RPATH to the installed library.
check_consumer "consumer (CMake)" "$TMP/cmake/consumer"

# 3. The installed tool runs the installed library, found by its run path
# relative to itself, without LD_LIBRARY_PATH.
loaded=$(ldd "$PREFIX/bin/vloxmsg" | sed -n 's/^[[:space:]]*libvloxmsg\.so\.[0-9]* => \([^ ]*\).*/\1/p')
last=$("$PREFIX/bin/vloxmsg" 6002 examples/6002_weather_info.json | tail -n 1)
if [ "$(readlink -f "$loaded")" = "$(readlink -f "$LIB")" ] && [ "$last" = "result: 0 (success)" ]; then
    echo "tool (installed): ok, runs $loaded"
else
    echo "tool (installed): FAILED: loads '$loaded', printed '$last'"
    fail=1
fi

# 4. The README's example: the code block of "Using the library" is in
# examples/show_weather.c word for word, and the program builds against the
# installed library and reads the sample weather report.
awk '/^## Using the library/ { on = 1 } on && /^```c$/ { code = 1; next }
    code && /^```$/ { exit } code { print }' README.md >"$TMP/readme.c"
if [ ! -s "$TMP/readme.c" ]; then
    echo "example: README.md has no C code block under \"Using the library\""
    fail=1
elif ! awk 'NR == FNR { want = want $0 "\n"; next } { have = have $0 "\n" }
    END { exit index(have, want) ? 0 : 1 }' "$TMP/readme.c" examples/show_weather.c; then
    echo "example: the README's code is not in examples/show_weather.c as it stands:"
    cat "$TMP/readme.c"
    fail=1
fi
# shellcheck disable=SC2086 # the flags are words
if cc -std=c99 -Wall -Wextra -pedantic -Werror examples/show_weather.c $FLAGS \
    -o "$TMP/show_weather" 2>"$TMP/example.log"; then
    rc=0
    LD_LIBRARY_PATH="$PREFIX/lib" "$TMP/show_weather" examples/6002_weather_info.json \
        >"$TMP/example.out" 2>&1 || rc=$?
    if [ $rc -eq 0 ] && [ "$(grep '^city ' "$TMP/example.out")" = "city 101010100: 2 weathers
city 101280601: 1 weathers" ] && grep -q '^===== dump_weather_info =====$' "$TMP/example.out"; then
        echo "example (examples/show_weather.c): ok"
    else
        echo "example: FAILED (exit status $rc); output was:"
        cat "$TMP/example.out"
        fail=1
    fi
else
    echo "example: FAILED to build:"
    cat "$TMP/example.log"
    fail=1
fi

[ $fail -eq 0 ] && echo "consumers: all passed"
exit $fail
