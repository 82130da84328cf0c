// Counting allocator: see alloc_count.h.
#include "alloc_count.h"

#include <malloc.h>

#include <cerrno>
#include <cstdlib>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace {

bool counting = false;
long allocations = 0;
long frees = 0;
long live_blocks = 0;
long long live = 0; // may dip below 0: blocks from before the window are freed in it
long long peak = 0;

void gained(void *p) {
    ++allocations;
    ++live_blocks;
    live += static_cast<long long>(malloc_usable_size(p));
    if (live > peak)
        peak = live;
}

void lost(void *p) {
    ++frees;
    --live_blocks;
    live -= static_cast<long long>(malloc_usable_size(p));
}

} // namespace

namespace bench {

void count_begin() {
    allocations = 0;
    frees = 0;
    live_blocks = 0;
    live = 0;
    peak = 0;
    counting = true;
}

heap_stats count_end() {
    counting = false;
    return heap_stats{allocations, frees, static_cast<size_t>(peak), live_blocks};
}

} // namespace bench

extern "C" {

void *malloc(size_t n) {
    void *p = __libc_malloc(n);
    if (__builtin_expect(counting, 0) && p)
        gained(p);
    return p;
}

void *calloc(size_t n, size_t size) {
    void *p = __libc_calloc(n, size);
    if (__builtin_expect(counting, 0) && p)
        gained(p);
    return p;
}

void *realloc(void *old, size_t n) {
    if (__builtin_expect(!counting, 1))
        return __libc_realloc(old, n);
    size_t before = old ? malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    if (!p)
        return p;
    // A realloc is one allocation. A block that moved was copied, so for a
    // moment both were live; one that grew in place never was twice.
    if (old && p == old) {
        ++allocations;
        live += static_cast<long long>(malloc_usable_size(p)) - static_cast<long long>(before);
        if (live > peak)
            peak = live;
        return p;
    }
    gained(p);
    if (old) {
        live -= static_cast<long long>(before);
        --live_blocks;
    }
    return p;
}

void free(void *p) {
    if (!p)
        return;
    if (__builtin_expect(counting, 0))
        lost(p);
    __libc_free(p);
}

} // extern "C"
