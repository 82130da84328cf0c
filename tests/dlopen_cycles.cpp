// The shared library loaded and unloaded with dlopen and dlclose, as an
// application framework that loads plugins does, while threads that used
// it live on, exit, or go on calling the next load.
//
//   dlopen_cycles LIB SAMPLE TYPE
//
// 1. Threads that made a call exit while the library is being unloaded:
//    nothing of the library may run at their exit (it may be unmapped).
// 2. Forty load, call, unload cycles with four long-lived threads, each
//    calling every load: the process's heap after the last cycles is what
//    it was after the tenth (nothing is left behind per cycle or thread).
// Exit status 0 when both hold, 1 when one does not; a crash is a failure.
// DLOPEN_CYCLES_ALL=1 in the environment prints the heap after every cycle.
#include "vloxmsg.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The entry points' own types: UBSan's function type check (clang) holds a
// call through a pointer of another type for undefined, as it is. Only the
// types come from the header; the functions come from dlsym.
using parse_fn = decltype(&vlox_parse_json_msg);
using delete_fn = decltype(&vlox_delete_json_msg);

struct library {
    void *handle = nullptr;
    parse_fn parse = nullptr;
    delete_fn del = nullptr;
};

const char *lib_path;
std::string sample;
int32_t sample_type;

library load() {
    library l;
    l.handle = dlopen(lib_path, RTLD_NOW | RTLD_LOCAL);
    void *p = l.handle ? dlsym(l.handle, "vlox_parse_json_msg") : nullptr;
    void *d = l.handle ? dlsym(l.handle, "vlox_delete_json_msg") : nullptr;
    if (!p || !d) {
        std::fprintf(stderr, "dlopen_cycles: %s: %s\n", lib_path, dlerror());
        std::exit(2);
    }
    std::memcpy(&l.parse, &p, sizeof p);
    std::memcpy(&l.del, &d, sizeof d);
    return l;
}

bool call(const library &l) {
    vlox_json_msg *msg = nullptr;
    if (l.parse(sample.c_str(), &msg, sample_type) != 0)
        return false;
    return l.del(msg) == 0;
}

std::atomic<int> failed_calls{0};

// 1: threads call, then exit while the library is being unloaded; twenty
// rounds.
bool exit_during_unload() {
    constexpr int n = 4;
    for (int round = 0; round < 20; round++) {
        library l = load();
        pthread_barrier_t called;
        pthread_barrier_init(&called, nullptr, n + 1);
        struct arg {
            library *l;
            pthread_barrier_t *called;
        } a{&l, &called};
        pthread_t threads[n];
        for (pthread_t &t : threads) {
            if (pthread_create(
                    &t, nullptr,
                    [](void *p) -> void * {
                        auto *x = static_cast<arg *>(p);
                        if (!call(*x->l))
                            failed_calls++;
                        pthread_barrier_wait(x->called);
                        return nullptr; // exits as the library goes
                    },
                    &a) != 0)
                std::abort();
        }
        pthread_barrier_wait(&called);
        dlclose(l.handle);
        for (pthread_t &t : threads)
            pthread_join(t, nullptr);
        pthread_barrier_destroy(&called);
    }
    return failed_calls == 0;
}

// 2: load, let every thread call, unload; forty times.
struct cycles {
    static constexpr int n_threads = 4;
    static constexpr int n_cycles = 40;
    library current;
    pthread_barrier_t loaded, done;
};

void *cycling_thread(void *p) {
    auto *c = static_cast<cycles *>(p);
    for (int i = 0; i < cycles::n_cycles; i++) {
        pthread_barrier_wait(&c->loaded);
        if (!call(c->current))
            failed_calls++;
        pthread_barrier_wait(&c->done);
    }
    return nullptr;
}

long long heap_in_use() {
    struct mallinfo2 mi = mallinfo2();
    return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

bool heap_flat_over_cycles() {
    cycles c;
    pthread_barrier_init(&c.loaded, nullptr, cycles::n_threads + 1);
    pthread_barrier_init(&c.done, nullptr, cycles::n_threads + 1);
    pthread_t threads[cycles::n_threads];
    for (pthread_t &t : threads) {
        if (pthread_create(&t, nullptr, cycling_thread, &c) != 0)
            std::abort();
    }
    // Measured after the tenth cycle (the dynamic loader keeps a few bytes
    // of its own over the first loads) and after the last but one (after
    // the last, the exiting threads hand their malloc caches back).
    constexpr int warm_up = 10;
    long long after_warm_up = 0, after_last = 0;
    for (int i = 1; i <= cycles::n_cycles; i++) {
        c.current = load();
        pthread_barrier_wait(&c.loaded);
        pthread_barrier_wait(&c.done);
        dlclose(c.current.handle);
        if (i == warm_up)
            after_warm_up = heap_in_use();
        if (i == cycles::n_cycles - 1)
            after_last = heap_in_use();
    }
    for (pthread_t &t : threads)
        pthread_join(t, nullptr);
    const long long growth = after_last - after_warm_up;
    std::fprintf(stderr, "dlopen_cycles: heap after cycle %d: %lld bytes, after cycle %d: %lld\n",
                 warm_up, after_warm_up, cycles::n_cycles - 1, after_last);
    if (growth != 0)
        std::fprintf(stderr,
                     "FAIL: the heap changed by %lld bytes over %d cycles with %d threads\n",
                     growth, cycles::n_cycles - 1 - warm_up, cycles::n_threads);
    return growth == 0 && failed_calls == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dlopen_cycles LIB SAMPLE TYPE\n");
        return 2;
    }
    lib_path = argv[1];
    sample_type = std::atoi(argv[3]);
    if (FILE *f = std::fopen(argv[2], "rb")) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
            sample.append(buf, got);
        std::fclose(f);
    }
    if (sample.empty() || sample[0] != '{') {
        std::fprintf(stderr, "dlopen_cycles: cannot read an object from %s\n", argv[2]);
        return 2;
    }
    // Behind a member it does not read, 16 KB long: a call of this size
    // takes heap blocks for its tree and its dump, which a library that
    // kept memory between calls would keep.
    sample = "{\"padding\":\"" + std::string(16384, 'x') + "\"," + sample.substr(1);
    // The dumps go nowhere (the program reports on standard error); the
    // stream's buffer is set up before anything is measured.
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0)
        return 2;
    std::printf("dlopen_cycles\n");
    std::fflush(stdout);
    bool ok = exit_during_unload();
    ok = heap_flat_over_cycles() && ok;
    if (failed_calls != 0)
        std::fprintf(stderr, "FAIL: %d calls did not succeed\n", failed_calls.load());
    return ok ? 0 : 1;
}
