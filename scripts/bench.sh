#!/bin/sh
# Sets up (libbenchmark-dev and the build tools, when missing), builds the
# benchmark into build-bench/ with -O2 (RelWithDebInfo) and runs it: the
# library against YAJL on the generated corpus, then the summary table.
# Arguments go to the benchmark program after the defaults (five
# repetitions of at least 0.1 s each, interleaved at random; the summary
# takes the best of them), e.g. --quick or --benchmark_filter=6002.
# BUILD_DIR overrides build-bench.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh libbenchmark-dev
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVLOXMSG_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vloxmsg_bench vloxmsg_bench_driver \
    vloxmsg_heap_driver
exec "$BUILD_DIR/bench/vloxmsg_bench" --benchmark_repetitions=5 --benchmark_min_time=0.1 \
    --benchmark_enable_random_interleaving=true "$@"
