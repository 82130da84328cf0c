#!/bin/sh
# CI job: the build configurations that a distribution, a Yocto recipe or an
# application team uses, each configured the ordinary CMake way (no option
# of the project's own), built with the tool and the tests, and tested in
# full with ctest. The sanitizers come in through CMake's own flag
# variables, CMAKE_C_FLAGS, CMAKE_CXX_FLAGS and the linker flags, or through
# CFLAGS, CXXFLAGS and LDFLAGS (the GCC AddressSanitizer row). "Debug" is
# CMake's Debug build type: -g without optimisation (-O0).
#
#   compiler  build type      flags
#   gcc       Release         -
#   gcc       MinSizeRel      -
#   gcc       Debug           -
#   clang     Release         -
#   clang     MinSizeRel      -
#   clang     Debug           -
#   gcc       RelWithDebInfo  -fsanitize=address,undefined
#   gcc       Debug           -fsanitize=address (from the environment)
#   clang     RelWithDebInfo  -fsanitize=address,undefined
#   clang     Debug           -fsanitize=address,undefined
#   clang     RelWithDebInfo  -fsanitize=thread
#   clang     MinSizeRel      -fsanitize=undefined
#
# (GCC in RelWithDebInfo without sanitizers is the build of scripts/test.sh.)
# Each row builds in build-table/NAME; any failed build or test, and any
# sanitizer report, fails the job. TABLE_ROWS=NAME,NAME... runs some rows.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh clang libclang-rt-14-dev

JOBS=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
SAN_FLAGS="-fno-sanitize-recover=all -fno-omit-frame-pointer"
failed=""
summary=""

# row NAME CC CXX BUILD_TYPE [SANITIZERS [env]]: configures, builds and tests
# one row; SANITIZERS is the list of -fsanitize=, given in CMake's flag
# variables, or with "env" in CFLAGS, CXXFLAGS and LDFLAGS.
row() {
    name=$1 cc=$2 cxx=$3 type=$4 san=${5:-} how=${6:-cmake}
    case ",${TABLE_ROWS:-$name}," in
    *",$name,"*) ;;
    *) return 0 ;;
    esac
    echo "=== $name: $cc, $type${san:+, -fsanitize=$san ($how)}"
    start=$(date +%s)
    dir=build-table/$name
    rm -rf "$dir"
    set -- # the flag variables given to cmake
    if [ -n "$san" ] && [ "$how" = env ]; then
        export CFLAGS="-fsanitize=$san $SAN_FLAGS" CXXFLAGS="-fsanitize=$san $SAN_FLAGS"
        export LDFLAGS="-fsanitize=$san"
    elif [ -n "$san" ]; then
        set -- "-DCMAKE_C_FLAGS=-fsanitize=$san $SAN_FLAGS" \
            "-DCMAKE_CXX_FLAGS=-fsanitize=$san $SAN_FLAGS" \
            "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=$san" \
            "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=$san"
    fi
    if CC=$cc CXX=$cxx cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >"$dir.log" 2>&1 &&
        cmake --build "$dir" -j "$JOBS" >>"$dir.log" 2>&1 &&
        (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 1500) >>"$dir.log" 2>&1; then
        result="passed"
    else
        result="FAILED"
        failed="$failed $name"
        tail -n 60 "$dir.log"
    fi
    unset CFLAGS CXXFLAGS LDFLAGS
    line="$name: $result, $(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$dir.log" || echo 'not tested'), $(($(date +%s) - start)) s"
    echo "$line"
    summary="$summary$line
"
}

mkdir -p build-table
row gcc-release gcc g++ Release
row gcc-minsizerel gcc g++ MinSizeRel
row gcc-debug gcc g++ Debug
row clang-release clang clang++ Release
row clang-minsizerel clang clang++ MinSizeRel
row clang-debug clang clang++ Debug
row gcc-asan-ubsan gcc g++ RelWithDebInfo address,undefined
row gcc-debug-asan gcc g++ Debug address env
row clang-asan-ubsan clang clang++ RelWithDebInfo address,undefined
row clang-debug-asan-ubsan clang clang++ Debug address,undefined
row clang-tsan clang clang++ RelWithDebInfo thread
row clang-minsizerel-ubsan clang clang++ MinSizeRel undefined

echo "=== build table"
printf '%s' "$summary"
if [ -n "$failed" ]; then
    echo "build table: failed:$failed"
    exit 1
fi
echo "build table: every row built and passed its tests"
