#!/bin/sh
# Dynamic checks of the test suite, each in a build directory of its own:
#   build-asan        every test under AddressSanitizer + UBSan (LeakSanitizer
#                     on), built as BUILD_TYPE (RelWithDebInfo unless set)
#   build-asan-debug  the same in a Debug build: unoptimised, every access of
#                     the library and the tests is instrumented
#   build-tsan        the thread test under ThreadSanitizer
#   build-valgrind    every test under valgrind memcheck (the allocation-failure
#                     harness excepted: memcheck replaces its malloc)
# Any sanitizer report, memcheck error or leak fails the job.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh valgrind

JOBS=$(nproc)
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

step() {
    echo "=== $1"
    start=$(date +%s)
}
done_step() {
    echo "=== $1: $(($(date +%s) - start)) s"
}

step "AddressSanitizer + UBSan: build-asan"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVLOXMSG_SANITIZE=ON
cmake --build build-asan -j "$JOBS"
(cd build-asan && ctest --output-on-failure -j "$JOBS")
done_step "AddressSanitizer + UBSan"

step "AddressSanitizer + UBSan, Debug: build-asan-debug"
cmake -S . -B build-asan-debug -DCMAKE_BUILD_TYPE=Debug -DVLOXMSG_SANITIZE=ON
cmake --build build-asan-debug -j "$JOBS"
(cd build-asan-debug && ctest --output-on-failure -j "$JOBS")
done_step "AddressSanitizer + UBSan, Debug"

step "ThreadSanitizer: build-tsan"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVLOXMSG_TSAN=ON
cmake --build build-tsan -j "$JOBS" --target vloxmsg_threads
(cd build-tsan && ctest --output-on-failure -L threads --no-tests=error)
done_step "ThreadSanitizer"

step "valgrind memcheck: build-valgrind"
cmake -S . -B build-valgrind -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DVLOXMSG_VALGRIND=ON
cmake --build build-valgrind -j "$JOBS"
(cd build-valgrind && ctest --output-on-failure -j "$JOBS" --timeout 1500)
done_step "valgrind memcheck"
