// Heap meter: see heap_meter.h.
#include "heap_meter.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

// Keeps a running total of heap bytes and its high mark, both shared by all threads. Under a
// sanitizer, its allocation hooks feed the total; otherwise the replaced malloc family below does,
// forwarding to the C library. Both ways go through heap_add, and the vtest functions read or
// reset the result.
std::atomic<long long> bytes_now{0};  // allocated and not freed
std::atomic<long long> bytes_peak{0}; // highest bytes_now since the last reset

// fetch_add returns the value before the addition, so adding n again gives the total that this
// very call produced.
void heap_add(long long n) {
    long long now = bytes_now.fetch_add(n, std::memory_order_relaxed) + n;
    long long peak = bytes_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak. With now at 150 and peak at 100, another thread storing 180
    // makes the exchange fail, and the loop ends because 150 is no longer higher.
    while (now > peak && !bytes_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VLOXMSG_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VLOXMSG_SANITIZER_HOOKS 1
#endif
#endif

#ifdef VLOXMSG_SANITIZER_HOOKS
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                              void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}

namespace {

void on_malloc(const volatile void *, size_t n) {
    heap_add(static_cast<long long>(n));
}
void on_free(const volatile void *p) {
    // The hook receives only the address, so the size has to come from the allocator.
    heap_add(-static_cast<long long>(__sanitizer_get_allocated_size(p)));
}
const bool hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;

} // namespace
#else
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);

// Counts the usable size, not n, because free has only the pointer to measure by. A request for 10
// bytes that gets 24 usable adds 24 and later subtracts 24.
void *malloc(size_t n) {
    void *p = __libc_malloc(n);
    if (p)
        heap_add(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void *calloc(size_t n, size_t size) {
    void *p = __libc_calloc(n, size);
    if (p)
        heap_add(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void free(void *p) {
    if (p) {
        // Measured before the release, as the pointer may not be queried afterwards.
        heap_add(-static_cast<long long>(malloc_usable_size(p)));
        __libc_free(p);
    }
}
// A null p or a zero n is passed to malloc or free above, which do the counting.
void *realloc(void *p, size_t n) {
    if (!p)
        return malloc(n);
    if (n == 0) {
        free(p);
        return nullptr;
    }
    long long old = static_cast<long long>(malloc_usable_size(p));
    void *q = __libc_realloc(p, n);
    // Adds only the difference: growing from 24 to 40 usable bytes adds 16. On failure the old
    // block stays allocated, so the total is left alone.
    if (q)
        heap_add(static_cast<long long>(malloc_usable_size(q)) - old);
    return q;
}
void *memalign(size_t align, size_t n) {
    void *p = __libc_memalign(align, n);
    if (p)
        heap_add(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
} // extern "C"

#include "memalign_family.h"

namespace {
const bool hooks_installed = true;
} // namespace
#endif

namespace vtest {

bool heap_meter_works() {
    return hooks_installed;
}

long long heap_in_use() {
    return bytes_now.load();
}

long long heap_peak() {
    return bytes_peak.load();
}

void heap_peak_from_now() {
    // The peak restarts from the current total, not from zero, so a later peak less the total at
    // this point is the extra memory used in between.
    bytes_peak.store(bytes_now.load());
}

} // namespace vtest
