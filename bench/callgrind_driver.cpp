// vloxmsg_bench_driver: one of the benchmark's three cases, N times on one
// message, for instruction counts under callgrind (bench/callgrind.sh).
//
//   vloxmsg_bench_driver MODE FILE [N]     MODE: vloxmsg, yajl_floor, yajl_tree
//
// The file is named TYPE_anything.json; exit status 3 when the type has no
// dispatch row, 1 when a call fails, 2 on a usage error. Standard output (the dumps) goes to
// /dev/null. One call runs first as a warm-up (the stdout buffer, lazy
// binding); the N measured calls run inside vlox_bench_run, so
// `valgrind --tool=callgrind --toggle-collect=vlox_bench_run` counts them
// alone. No allocator is replaced here: the C library's malloc is counted.
#include "bench_common.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

__attribute__((noinline)) bool run_n(bench::mode m, const bench::message &msg, long n) {
    bool ok = true;
    for (long i = 0; i < n; i++)
        ok = bench::run(m, msg) && ok;
    return ok;
}

} // namespace

extern "C" __attribute__((noinline)) bool vlox_bench_warm(int m, const bench::message *msg) {
    return run_n(static_cast<bench::mode>(m), *msg, 1);
}

extern "C" __attribute__((noinline)) bool vlox_bench_run(int m, const bench::message *msg, long n) {
    return run_n(static_cast<bench::mode>(m), *msg, n);
}

int main(int argc, char **argv) {
    bench::mode m;
    if (argc < 3 || argc > 4 || !bench::parse_mode(argv[1], &m)) {
        std::fprintf(stderr, "usage: vloxmsg_bench_driver vloxmsg|yajl_floor|yajl_tree FILE [N]\n");
        return 2;
    }
    long n = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 1;
    if (n < 1) {
        std::fprintf(stderr, "vloxmsg_bench_driver: N must be at least 1\n");
        return 2;
    }
    bench::message msg;
    std::string err;
    if (!bench::load_message(argv[2], &msg, &err)) {
        std::fprintf(stderr, "vloxmsg_bench_driver: %s\n", err.c_str());
        return 2;
    }
    if (!bench::registered(msg.type)) {
        std::fprintf(stderr, "vloxmsg_bench_driver: type %d has no dispatch row\n", msg.type);
        return 3;
    }
    if (bench::stdout_to_null() < 0) {
        std::perror("vloxmsg_bench_driver: cannot point standard output at /dev/null");
        return 2;
    }
    if (!vlox_bench_warm(static_cast<int>(m), &msg) ||
        !vlox_bench_run(static_cast<int>(m), &msg, n)) {
        std::fprintf(stderr, "vloxmsg_bench_driver: %s fails on %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
