// The aligned allocation entry points of the C library, each in terms of the
// memalign() that the including program defines. A test program that
// replaces the process's malloc family includes this once, after its own
// memalign, so that every way of allocating goes through its hooks.
#ifndef VLOXMSG_TEST_MEMALIGN_FAMILY_H
#define VLOXMSG_TEST_MEMALIGN_FAMILY_H

#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

extern "C" {

void *aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}

int posix_memalign(void **out, size_t align, size_t n) {
    void *p = memalign(align, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void *valloc(size_t n) {
    return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}

void *pvalloc(size_t n) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (n + page - 1) / page * page);
}

} // extern "C"

#endif
