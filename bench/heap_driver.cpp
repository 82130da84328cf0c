// vloxmsg_heap_driver: the peak heap and the allocations of one call of one
// of the benchmark's three cases, from the benchmark's counting allocator;
// needs no Google Benchmark, so it also runs on the target (cross-built,
// under qemu-arm).
//
//   vloxmsg_heap_driver MODE FILE...     MODE: vloxmsg, yajl_floor, yajl_tree
//
// Per file it prints "NAME BYTES PEAK ALLOCS": the message size, the peak
// live heap of the call in usable bytes and its number of allocations. One
// call runs first as a warm-up (the stdout buffer, lazy binding). Exit
// status as the instruction count driver's.
#include "alloc_count.h"
#include "bench_common.h"

#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    bench::mode m;
    if (argc < 3 || !bench::parse_mode(argv[1], &m)) {
        std::fprintf(stderr, "usage: vloxmsg_heap_driver vloxmsg|yajl_floor|yajl_tree FILE...\n");
        return 2;
    }
    int report = bench::stdout_to_null();
    if (report < 0) {
        std::perror("vloxmsg_heap_driver: cannot point standard output at /dev/null");
        return 2;
    }
    for (int i = 2; i < argc; i++) {
        bench::message msg;
        std::string err;
        if (!bench::load_message(argv[i], &msg, &err)) {
            std::fprintf(stderr, "vloxmsg_heap_driver: %s\n", err.c_str());
            return 2;
        }
        if (!bench::registered(msg.type))
            continue;
        bool ok = bench::run(m, msg);
        bench::count_begin();
        ok = bench::run(m, msg) && ok;
        bench::heap_stats s = bench::count_end();
        if (!ok) {
            std::fprintf(stderr, "vloxmsg_heap_driver: %s fails on %s\n", argv[1], argv[i]);
            return 1;
        }
        std::string line = msg.name + " " + std::to_string(msg.text.size()) + " " +
                           std::to_string(s.peak) + " " + std::to_string(s.allocations) + "\n";
        if (write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 2;
    }
    return 0;
}
