#!/bin/sh
# CI job: builds the benchmark and runs every case once (--quick), and the
# instruction-count driver, the heap driver and bench/callgrind.sh on small
# messages, so that none of them rots. Nothing here checks a time or a ratio; it fails only
# when something does not build or a call of the corpus does not succeed.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh libbenchmark-dev valgrind
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVLOXMSG_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vloxmsg_bench vloxmsg_bench_driver \
    vloxmsg_heap_driver
"$BUILD_DIR/bench/vloxmsg_bench" --quick
corpus=$BUILD_DIR/bench/corpus
for mode in vloxmsg yajl_floor yajl_tree; do
    "$BUILD_DIR/bench/vloxmsg_bench_driver" "$mode" "$corpus/6002_weather_info_1city.json" 3
done
"$BUILD_DIR/bench/vloxmsg_heap_driver" vloxmsg "$corpus/6002_weather_info_1city.json" \
    "$corpus/21_baidu_music_list_20.json"
BUILD_DIR=$BUILD_DIR sh bench/callgrind.sh "$corpus/6002_weather_info_tiny.json" \
    "$corpus/1_t7q_news_channel_5.json"
echo "bench: built and ran"
