// Counting allocator of the benchmark program.
//
// alloc_count.cpp replaces the process's malloc, calloc, realloc and free.
// Outside a counting window they pass straight to the C library; inside one
// they count every block handed out and track the live heap (in usable
// bytes, as malloc_usable_size reports them) to find its peak.
#ifndef VLOXMSG_BENCH_ALLOC_COUNT_H
#define VLOXMSG_BENCH_ALLOC_COUNT_H

#include <cstddef>

namespace bench {

struct heap_stats {
    long allocations; // malloc, calloc and realloc calls that returned a block
    long frees;       // free calls of a non-null block
    size_t peak;      // highest live heap above the window's start, in bytes
    long live_blocks; // blocks allocated in the window and not freed in it
};

// Starts a counting window (not nested, one thread).
void count_begin();
// Ends the window and returns what it saw.
heap_stats count_end();

} // namespace bench

#endif
