// The per-thread cache of one transient block: see vloxmsg_internal.h.
//
// Why it exists: a call allocates its largest blocks (the document tree's
// arena, the dump's buffer) only for its own duration. Handing them back to
// malloc and asking again on the next call costs more than the allocation
// itself with glibc: any request of 1 KB or more (512 B on 32-bit targets),
// and any free that merges to 64 KB, first merges all the small blocks that
// sit in malloc's fast lists, which after a call are the thousands of texts
// the previous record freed; the small mallocs after that take malloc's slow
// path. On a 10-city weather report that merging was about a sixth of the
// call's instructions. Keeping one such block per thread between calls
// takes those requests away. Nothing here depends on glibc: with another
// allocator the cache only saves a malloc and a free per block.
//
// The cache of a thread is the value of a thread-specific key: the cached
// block itself, which starts with its size while it is cached. The key's
// destructor frees it when the thread exits. The value lives in the thread's
// own key table (no allocation for the first 32 keys of a process, a block
// of the C library's otherwise), so the library needs no thread_local
// variable, whose storage the C library would allocate on first use in each
// thread when the library is loaded with dlopen.
#include "vloxmsg_internal.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

namespace vlox {

namespace {

pthread_key_t cache_key;
bool have_key = false; // written once, under pthread_once
pthread_once_t key_once = PTHREAD_ONCE_INIT;

// Runs when a thread that holds a cached block exits.
void free_at_exit(void *block) {
    std::free(block);
}

void make_key() {
    have_key = pthread_key_create(&cache_key, free_at_exit) == 0;
}

bool key_ready() {
    pthread_once(&key_once, make_key);
    return have_key;
}

// The cached block of the calling thread, or null.
void *cached() {
    return key_ready() ? pthread_getspecific(cache_key) : nullptr;
}

size_t size_of_cached(const void *block) {
    size_t size;
    std::memcpy(&size, block, sizeof size);
    return size;
}

} // namespace

spare_block cache_take(size_t min) noexcept {
    void *block = cached();
    if (!block)
        return {nullptr, 0};
    size_t size = size_of_cached(block);
    if (size < min || pthread_setspecific(cache_key, nullptr) != 0)
        return {nullptr, 0};
    return {block, size};
}

void cache_put(void *block, size_t size) noexcept {
    if (!block)
        return;
    void *old = cached();
    // Kept: a block within the cap, larger than the one cached (or the
    // first), while the key works. Whichever is not kept is freed.
    if (size > cache_cap || size < sizeof size || !have_key ||
        (old && size_of_cached(old) >= size)) {
        std::free(block);
        return;
    }
    std::memcpy(block, &size, sizeof size);
    // Setting a value never fails for a key whose slot exists, and the slot
    // of this key exists once any value was set; should it fail all the
    // same, the block is freed rather than lost.
    if (pthread_setspecific(cache_key, block) != 0) {
        std::free(block);
        return;
    }
    std::free(old);
}

void cache_drop() noexcept {
    void *block = cached();
    if (block && pthread_setspecific(cache_key, nullptr) == 0)
        std::free(block);
}

size_t cache_held() noexcept {
    void *block = cached();
    return block ? size_of_cached(block) : 0;
}

namespace {

// When the library is unloaded (dlclose), the key goes with it: a thread
// that exits later must not call a destructor that is no longer mapped.
// The calling thread's block is freed; other threads' blocks stay
// allocated, as nothing can reach them any more.
__attribute__((destructor)) void delete_key() {
    if (!have_key)
        return;
    cache_drop();
    pthread_key_delete(cache_key);
    have_key = false;
}

} // namespace

} // namespace vlox
