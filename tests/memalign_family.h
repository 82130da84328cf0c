// The aligned allocation entry points of the C library, each in terms of the
// memalign() that the including program defines. A test program that
// replaces the process's malloc family includes this once, so that every
// way of allocating goes through its hooks.
#ifndef VLOXMSG_TEST_MEMALIGN_FAMILY_H
#define VLOXMSG_TEST_MEMALIGN_FAMILY_H

#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

// Marks a replacement of the malloc family and everything it calls of the
// program's own. The dynamic loader calls malloc while a sanitizer runtime
// is still initialising, before its shadow memory exists: an instrumented
// read of the hook's state (every read, in an unoptimised build) would
// fault there, and so would ThreadSanitizer's record of a function's entry,
// which clang leaves out only for functions that it marks as having no
// instrumentation at all.
#if defined(__clang__) && defined(__has_attribute)
#if __has_attribute(disable_sanitizer_instrumentation)
#define VLOXMSG_NO_INSTRUMENTATION disable_sanitizer_instrumentation,
#endif
#endif
#ifndef VLOXMSG_NO_INSTRUMENTATION
#define VLOXMSG_NO_INSTRUMENTATION
#endif
#define VLOXMSG_ALLOC_HOOK                                                                         \
    __attribute__((VLOXMSG_NO_INSTRUMENTATION no_sanitize("address", "thread", "undefined")))

extern "C" {

VLOXMSG_ALLOC_HOOK void *aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}

VLOXMSG_ALLOC_HOOK int posix_memalign(void **out, size_t align, size_t n) {
    void *p = memalign(align, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

VLOXMSG_ALLOC_HOOK void *valloc(size_t n) {
    return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}

VLOXMSG_ALLOC_HOOK void *pvalloc(size_t n) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (n + page - 1) / page * page);
}

} // extern "C"

#endif
