// Per-thread state: the cache of one transient block, and the arena that
// the calling thread's record is filled in (both: see vloxmsg_internal.h).
//
// Why it exists: a call allocates its largest blocks (the document tree's
// arena, the dump's buffer) only for its own duration. Handing them back to
// malloc and asking again on the next call costs more than the allocation
// itself with glibc: any request of 1 KB or more (512 B on 32-bit targets),
// and any free that merges to 64 KB, first merges all the small blocks that
// sit in malloc's fast lists, which after a call are the thousands of texts
// the previous record freed; the small mallocs after that take malloc's slow
// path. Keeping one such block per thread between calls takes those
// requests away: a 10-city weather report took 13% fewer instructions. Nothing here depends on
// glibc: with another allocator the cache only saves a malloc and a free per block.
//
// The state of a thread is a thread_local of trivial type (constant
// initialised, no destructor to register, so nothing allocated for it at
// thread start). The cached block is freed when the thread exits through
// a thread-specific key, set once per thread when its first block is
// cached, whose destructor frees the block.
#include "vloxmsg_internal.h"

#include <pthread.h>

#include <cstdlib>

namespace vlox {

namespace {

struct thread_state {
    void *block; // the cached block, or null
    size_t size;
    bool at_exit;      // the key's destructor will run for this thread
    fill_arena *arena; // see set_fill_arena
};

thread_local thread_state state;

pthread_key_t exit_key;
bool have_key = false; // written once, under pthread_once
pthread_once_t key_once = PTHREAD_ONCE_INIT;

// Runs when a thread that cached a block exits; `value` is its state.
void free_at_exit(void *value) {
    auto *st = static_cast<thread_state *>(value);
    std::free(st->block);
    st->block = nullptr;
    st->size = 0;
    // Should the thread call the library again, from another key's
    // destructor, the block it caches then needs the key once more.
    st->at_exit = false;
}

void make_key() {
    have_key = pthread_key_create(&exit_key, free_at_exit) == 0;
}

// Whether a block cached now will be freed at the thread's exit.
bool freed_at_exit() {
    if (state.at_exit)
        return true;
    pthread_once(&key_once, make_key);
    // Setting the value may need a block of the C library's (past its
    // first 32 keys); without it, nothing is cached.
    state.at_exit = have_key && pthread_setspecific(exit_key, &state) == 0;
    return state.at_exit;
}

} // namespace

spare_block cache_take(size_t min) noexcept {
    if (!state.block || state.size < min)
        return {nullptr, 0};
    spare_block b{state.block, state.size};
    state.block = nullptr;
    state.size = 0;
    return b;
}

void cache_put(void *block, size_t size) noexcept {
    if (!block)
        return;
    // Kept: a block within the cap, larger than the one cached (or the
    // first). Whichever is not kept is freed.
    if (size > cache_cap || size <= state.size || !freed_at_exit()) {
        std::free(block);
        return;
    }
    std::free(state.block);
    state.block = block;
    state.size = size;
}

void cache_drop() noexcept {
    std::free(state.block);
    state.block = nullptr;
    state.size = 0;
}

size_t cache_held() noexcept {
    return state.size;
}

void set_fill_arena(fill_arena *a) noexcept {
    state.arena = a;
}

fill_arena *current_fill_arena() noexcept {
    return state.arena;
}

namespace {

// When the library is unloaded (dlclose), the key goes with it: a thread
// that exits later must not call a destructor that is no longer mapped.
// The calling thread's block is freed; other threads' blocks stay
// allocated, as nothing can reach them any more.
__attribute__((destructor)) void delete_key() {
    cache_drop();
    if (have_key) {
        pthread_key_delete(exit_key);
        have_key = false;
    }
}

} // namespace

} // namespace vlox
