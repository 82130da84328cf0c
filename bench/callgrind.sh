#!/bin/sh
# Instruction counts of the benchmark's three cases under callgrind: the
# same ratios as vloxmsg_bench, but repeatable on a noisy machine.
#
#   sh bench/callgrind.sh [FILE...]          every corpus message, or the files
#   sh bench/callgrind.sh --annotate FILE    the vloxmsg case's profile of FILE
#
# For each message and case the driver runs one warm-up call and then N
# calls inside vlox_bench_run, which alone is counted
# (--toggle-collect=vlox_bench_run); N gives about 2 MB of text per count,
# and is at least 4: the first calls after the warm-up can still find the
# heap as the warm-up left it, so a large message is counted over several.
# The table shows instructions per call, the ratios vloxmsg/yajl_floor and
# vloxmsg/yajl_tree, and their medians, the worst vloxmsg/yajl_floor and
# the messages under 100 B. JOBS (default 8) counts run at once. BUILD_DIR
# (default build-bench) is built when its driver is missing.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
DRIVER=$BUILD_DIR/bench/vloxmsg_bench_driver

command -v valgrind >/dev/null 2>&1 || {
    echo "callgrind.sh: valgrind is not installed (apt-get install valgrind)" >&2
    exit 1
}
if [ ! -x "$DRIVER" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVLOXMSG_BUILD_BENCH=ON
    cmake --build "$BUILD_DIR" -j "$(nproc)" --target vloxmsg_bench_driver
fi


# Instructions per call of MODE on FILE with N calls, in directory DIR.
count() {
    valgrind --tool=callgrind --toggle-collect=vlox_bench_run \
        --callgrind-out-file="$4/out" "$DRIVER" "$1" "$2" "$3" 2>"$4/log" || {
        cat "$4/log" >&2
        return 1
    }
    awk -v n="$3" '/Collected :/ { printf "%.0f\n", $NF / n }' "$4/log"
}

# One count for the parallel runs below: writes "FILE MODE COUNT" to OUT.
if [ "${1:-}" = "--count" ]; then
    d=$(mktemp -d)
    c=$(count "$2" "$3" "$4" "$d") || { rm -rf "$d"; exit 255; }
    rm -rf "$d"
    echo "$3 $2 $c" >"$5"
    exit 0
fi

calls_for() {
    size=$(wc -c <"$1")
    n=$((2000000 / (size + 1)))
    [ "$n" -lt 4 ] && n=4
    [ "$n" -gt 2000 ] && n=2000
    echo "$n"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [ "${1:-}" = "--annotate" ]; then
    [ $# -eq 2 ] || { echo "usage: sh bench/callgrind.sh --annotate FILE" >&2; exit 2; }
    n=$(calls_for "$2")
    valgrind --tool=callgrind --toggle-collect=vlox_bench_run \
        --callgrind-out-file="$tmp/out" "$DRIVER" vloxmsg "$2" "$n" 2>"$tmp/log"
    echo "vloxmsg on $2, $n calls; exclusive then inclusive instruction counts:"
    callgrind_annotate --threshold=99 "$tmp/out" | sed -n '1,60p'
    callgrind_annotate --inclusive=yes --threshold=99 "$tmp/out" | sed -n '/^-*$/,$p' | sed -n '1,50p'
    exit 0
fi

if [ $# -gt 0 ]; then
    files="$*"
else
    [ -d "$BUILD_DIR/bench/corpus" ] || cmake --build "$BUILD_DIR" --target vloxmsg_bench_corpus
    files=$(ls -S -r "$BUILD_DIR"/bench/corpus/*.json)
fi

printf '%-36s %8s %12s %12s %12s %8s %7s\n' file bytes vloxmsg yajl_floor yajl_tree v/floor v/tree
: >"$tmp/jobs"
for f in $files; do
    # A message of a type without a dispatch row is skipped (exit 3).
    rc=0
    "$DRIVER" vloxmsg "$f" 1 2>"$tmp/log" || rc=$?
    if [ "$rc" -eq 3 ]; then
        echo "skipped (type not registered): $f" >&2
        continue
    elif [ "$rc" -ne 0 ]; then
        cat "$tmp/log" >&2
        exit 1
    fi
    n=$(calls_for "$f")
    for mode in vloxmsg yajl_floor yajl_tree; do
        i=$((${i:-0} + 1))
        echo "--count $mode $f $n $tmp/count.$i" >>"$tmp/jobs"
    done
done
# JOBS counts at a time (default 8): each count is exact however many run.
xargs -P "${JOBS:-8}" -L 1 sh "$0" <"$tmp/jobs"
: >"$tmp/rows"
for f in $files; do
    set -- $(cat "$tmp"/count.* | awk -v f="$f" '$1 == f { c[$2] = $3 } END { print c["vloxmsg"], c["yajl_floor"], c["yajl_tree"] }')
    [ $# -eq 3 ] || continue
    echo "$(basename "$f" .json) $(wc -c <"$f") $1 $2 $3" >>"$tmp/rows"
done
awk -f bench/ratio_table.awk "$tmp/rows"
