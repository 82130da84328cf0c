#!/bin/sh
# The benchmark's figures on the target: instructions per call of the three
# cases and the peak heap of one call, for a 32-bit ARM (armhf) build run
# under qemu-arm user-mode emulation.
#
#   ARM_INSN_COUNT=/path/to/arm-insn-count sh bench/arm_counts.sh [FILE...]
#
# ARM_INSN_COUNT is a command that runs an armhf program and prints
# "insns: N" (its instruction count) last on standard error; without it
# only the heap is measured. Instructions per call are
# (count of 1+K calls - count of 1 call) / K, K giving about 2 MB of text
# and at least 4, so start-up and loading cancel out and a large message is
# counted over several calls (the second call can still find the heap as
# the first left it). Peak heap: vloxmsg_heap_driver, the
# benchmark's counting allocator (glibc's armhf malloc underneath). BUILD_DIR
# (default build-armhf-bench) is cross-built when its drivers are missing;
# the corpus is the native build's (CORPUS, default build-bench/bench/corpus).
# JOBS (default 8) counts run at once.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-armhf-bench}
CORPUS=${CORPUS:-build-bench/bench/corpus}
if [ ! -x "$BUILD_DIR/bench/vloxmsg_heap_driver" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/arm-linux-gnueabihf.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVLOXMSG_BUILD_BENCH=ON
    cmake --build "$BUILD_DIR" -j 8 --target vloxmsg_bench_driver vloxmsg_heap_driver
fi
DRIVER=$BUILD_DIR/bench/vloxmsg_bench_driver

# Instructions of MODE on FILE with N measured calls.
if [ "${1:-}" = "--count" ]; then
    n=$("$ARM_INSN_COUNT" "$DRIVER" "$2" "$3" "$4" 2>&1 >/dev/null | awk '/insns:/ { print $2 }')
    echo "$3 $2 $4 $n" >"$5"
    exit 0
fi

if [ $# -gt 0 ]; then
    files="$*"
else
    files=$(ls -S -r "$CORPUS"/*.json)
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "peak heap of one call (usable bytes, glibc armhf), as a multiple of the message size:"
# shellcheck disable=SC2086 # one word per file
qemu-arm -L / "$BUILD_DIR/bench/vloxmsg_heap_driver" vloxmsg $files >"$tmp/heap"
sort -k2 -n "$tmp/heap" | awk '
{ printf "%-36s %8d %10d %8.2f %7d\n", $1, $2, $3, $3 / $2, $4; n++; r[n] = $3 / $2 }
END {
    for (i = 2; i <= n; i++) { t = r[i]; for (j = i - 1; j > 0 && r[j] > t; j--) r[j + 1] = r[j]; r[j + 1] = t }
    printf "median peak / size (%d messages): %.2f\n", n, n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
}'

[ -n "${ARM_INSN_COUNT:-}" ] || exit 0
i=0
for f in $files; do
    size=$(wc -c <"$f")
    k=$((2000000 / (size + 1)))
    [ "$k" -lt 4 ] && k=4
    [ "$k" -gt 2000 ] && k=2000
    for mode in vloxmsg yajl_floor yajl_tree; do
        for n in 1 $((k + 1)); do
            i=$((i + 1))
            echo "--count $mode $f $n $tmp/count.$i" >>"$tmp/jobs"
        done
    done
done
xargs -P "${JOBS:-8}" -L 1 sh "$0" <"$tmp/jobs"
echo
printf '%-36s %8s %12s %12s %12s %8s %7s\n' file bytes vloxmsg yajl_floor yajl_tree v/floor v/tree
# Per file and mode: the count of the run of 1 call and of 1+K calls.
cat "$tmp"/count.* | awk '
{ key = $1 " " $2; if ($3 == 1) one[key] = $4; else { many[key] = $4; k[key] = $3 - 1 }; files[$1] = 1 }
END {
    for (f in files) {
        v = (many[f " vloxmsg"] - one[f " vloxmsg"]) / k[f " vloxmsg"]
        fl = (many[f " yajl_floor"] - one[f " yajl_floor"]) / k[f " yajl_floor"]
        tr = (many[f " yajl_tree"] - one[f " yajl_tree"]) / k[f " yajl_tree"]
        print f, v, fl, tr
    }
}' | while read -r f v fl tr; do
    echo "$(basename "$f" .json) $(wc -c <"$f") $v $fl $tr"
done | sort -k2 -n | awk -f bench/ratio_table.awk
