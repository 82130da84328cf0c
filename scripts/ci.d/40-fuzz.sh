#!/bin/sh
# Fuzzes every registered message type for FUZZ_SECONDS (default 60) with
# libFuzzer under AddressSanitizer + UBSan (build-fuzz, clang), starting from
# the generated seed corpus (examples, cases, conformance texts and the
# regressions of fuzz/regressions/). Any finding (crash, sanitizer report,
# leak, timeout, out-of-memory) fails the job; its input is left in
# build-fuzz/fuzz/ci-run/artifacts/.
set -eu
cd "$(dirname "$0")/../.."
sh scripts/setup.sh clang libclang-rt-14-dev

SECONDS_TO_RUN=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVLOXMSG_BUILD_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$(nproc)" --target vloxmsg_fuzz_all

dir=build-fuzz/fuzz
run=$dir/ci-run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
status=0
"$dir/vloxmsg_fuzz" -max_total_time="$SECONDS_TO_RUN" -dict="$dir/vloxmsg.dict" \
    -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$run/artifacts/" "$run/corpus" "$dir/seeds" >"$run/log" 2>&1 || status=$?
grep -E '^(INFO: seed corpus|#[0-9]+[[:space:]]+(INITED|DONE))|^stat::' "$run/log" || true
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$run/artifacts")" ]; then
    tail -n 60 "$run/log"
    echo "fuzzing found a problem (exit status $status); inputs in $run/artifacts:"
    ls -l "$run/artifacts"
    exit 1
fi
echo "fuzzing: no findings in $SECONDS_TO_RUN s"
