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
# (count of 1+K calls - count of 1 call) / K, K giving about 2 MB of text,
# so start-up and loading cancel out. Peak heap: vloxmsg_heap_driver, the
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
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVLOXMSG_BUILD_TESTS=OFF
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
awk '{ printf "%-36s %8d %10d %8.2f %7d\n", $1, $2, $3, $3 / $2, $4 }' "$tmp/heap"

[ -n "${ARM_INSN_COUNT:-}" ] || exit 0
i=0
for f in $files; do
    size=$(wc -c <"$f")
    k=$((2000000 / (size + 1)))
    [ "$k" -lt 1 ] && k=1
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
cat "$tmp"/count.* | awk '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
# Per file and mode: the count of the run of 1 call and of 1+K calls.
{ key = $1 " " $2; if ($3 == 1) one[key] = $4; else { many[key] = $4; k[key] = $3 - 1 }; files[$1] = 1 }
END {
    for (f in files) {
        for (m = 0; m < 3; m++) {
            mode = m == 0 ? "vloxmsg" : m == 1 ? "yajl_floor" : "yajl_tree"
            key = f " " mode
            per[m] = (many[key] - one[key]) / k[key]
        }
        name = f; sub(/.*\\//, "", name); sub(/\\.json$/, "", name)
        cmd = "wc -c <" f; cmd | getline size; close(cmd)
        rows[f] = sprintf("%-36s %8d %12.0f %12.0f %12.0f %8.2f %7.2f", name, size, per[0], per[1], per[2], per[0] / per[1], per[0] / per[2])
        n++; rf[n] = per[0] / per[1]; rt[n] = per[0] / per[2]; sz[f] = size
        if (per[0] / per[1] > worst) { worst = per[0] / per[1]; worst_name = name }
        if (size < 100) { s++; sf[s] = per[0] / per[1]; if (sf[s] > sworst) sworst = sf[s] }
    }
    for (f in rows) print sz[f], rows[f] | "sort -n | cut -d\" \" -f2-"
    close("sort -n | cut -d\" \" -f2-")
    printf "%-36s %8s %12s %12s %12s %8.2f %7.2f\n", "median (" n " messages)", "", "", "", "", median(rf, n), median(rt, n)
    printf "worst vloxmsg/yajl_floor: %.2f (%s)\n", worst, worst_name
    if (s > 0) printf "messages under 100 B: median vloxmsg/yajl_floor %.2f, worst %.2f\n", median(sf, s), sworst
}'
