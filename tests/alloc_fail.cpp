// Allocation-failure harness.
//
// This program replaces the process's malloc family, so it sees every
// allocation: the library's, YAJL's and the C and C++ runtimes'. For every
// input it runs the full call (parse, dump, delete) once per N, failing the
// Nth allocation of the call (and, in a second pass, the Nth and every later
// one), until a call completes without reaching N. Each call must end with a
// result in {0, -1, -2, -3}, leave the out-pointer untouched on failure, and
// leave exactly as many live heap blocks as before it. A failed call that
// prints something else than the call without a failed allocation must end
// with the report of its failure.
//
//   alloc_fail [--show-failures] FILE_OR_DIR...   inputs named TYPE_anything.json
//
// --show-failures lists, per input, every distinct output of a failed call
// (line numbers as [N]) under a line "--- PATH: result N".
#include "vloxmsg.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VLOXMSG_NEXT_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VLOXMSG_NEXT_ALLOCATOR 1
#endif
#endif

#ifdef VLOXMSG_NEXT_ALLOCATOR
// Under a sanitizer the sanitizer's allocator must see every block, so the
// functions below forward to the next definition after this program's (the
// sanitizer runtime's), looked up on first use. dlsym may allocate while it
// looks them up: those few blocks come from a static buffer and are never
// freed.
#include <dlfcn.h>

// The sanitizer runtimes' (GCC's and clang's) answer to "is this block mine".
extern "C" int __sanitizer_get_ownership(const volatile void *p);

namespace {

struct next_allocator {
    void *(*malloc)(size_t);
    void *(*calloc)(size_t, size_t);
    void *(*realloc)(void *, size_t);
    void *(*memalign)(size_t, size_t);
    void (*free)(void *);
};
next_allocator next;
bool resolving = false;
alignas(std::max_align_t) char bootstrap[16384];
size_t bootstrap_used = 0;

void *bootstrap_alloc(size_t n) {
    size_t size = (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (size > sizeof bootstrap - bootstrap_used)
        return nullptr;
    void *p = bootstrap + bootstrap_used;
    bootstrap_used += size;
    std::memset(p, 0, size);
    return p;
}

bool from_bootstrap(void *p) {
    return p >= static_cast<void *>(bootstrap) &&
           p < static_cast<void *>(bootstrap + sizeof bootstrap);
}

template <class F>
void resolve_one(F *fn, const char *name) {
    *fn = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (!*fn) {
        static const char msg[] = "alloc_fail: no next allocator\n";
        (void)!write(2, msg, sizeof msg - 1);
        _exit(2);
    }
}

// True while dlsym runs: the caller then takes a bootstrap block.
bool resolve() {
    if (next.free)
        return true;
    if (resolving)
        return false;
    resolving = true;
    resolve_one(&next.malloc, "malloc");
    resolve_one(&next.calloc, "calloc");
    resolve_one(&next.realloc, "realloc");
    resolve_one(&next.memalign, "memalign");
    resolve_one(&next.free, "free");
    resolving = false;
    return true;
}

void *real_malloc(size_t n) {
    return resolve() ? next.malloc(n) : bootstrap_alloc(n);
}
void *real_calloc(size_t n, size_t size) {
    return resolve() ? next.calloc(n, size) : bootstrap_alloc(n * size);
}
void *real_realloc(void *p, size_t n) {
    if (from_bootstrap(p)) {
        void *q = real_malloc(n);
        size_t avail = static_cast<size_t>(bootstrap + sizeof bootstrap - static_cast<char *>(p));
        if (q)
            std::memcpy(q, p, n < avail ? n : avail);
        return q;
    }
    return resolve() ? next.realloc(p, n) : nullptr;
}
void *real_memalign(size_t align, size_t n) {
    return resolve() ? next.memalign(align, n) : nullptr;
}
void real_free(void *p) {
    if (!from_bootstrap(p) && resolve())
        next.free(p);
}
} // namespace
#else
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}
#define real_malloc __libc_malloc
#define real_calloc __libc_calloc
#define real_realloc __libc_realloc
#define real_memalign __libc_memalign
#define real_free __libc_free
#endif

namespace {

long live_blocks = 0;    // blocks allocated and not yet freed, process-wide
bool counting = false;   // count and fail allocations of the call under test
long calls = 0;          // allocations of the call so far
long fail_at = 0;        // 1-based allocation to fail; 0: none
bool fail_later = false; // fail every allocation from fail_at on

bool should_fail() {
    if (!counting)
        return false;
    ++calls;
    return fail_at > 0 && (calls == fail_at || (fail_later && calls > fail_at));
}

} // namespace

extern "C" {

void *malloc(size_t n) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = real_malloc(n);
    if (p)
        ++live_blocks;
    return p;
}

void *calloc(size_t n, size_t size) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = real_calloc(n, size);
    if (p)
        ++live_blocks;
    return p;
}

void free(void *p) {
    if (p) {
        --live_blocks;
        real_free(p);
    }
}

void *realloc(void *p, size_t n) {
    if (!p)
        return malloc(n);
    if (n == 0) {
        free(p);
        return nullptr;
    }
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    return real_realloc(p, n);
}

void *memalign(size_t align, size_t n) {
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = real_memalign(align, n);
    if (p)
        ++live_blocks;
    return p;
}

} // extern "C"

#include "memalign_family.h"

namespace {

struct input {
    std::string path;
    int type;
    std::string text;
};

int failures = 0;
int out_fd = -1; // standard output of the calls: a temporary file

// --show-failures: the distinct outputs of the failed calls of the current
// input, with their results.
bool show_failures = false;
std::set<std::pair<int32_t, std::string>> failed_outputs;

// What the calls printed since the last take; empties the file.
std::string take_output() {
    std::fflush(stdout);
    std::string out;
    char buf[4096];
    lseek(out_fd, 0, SEEK_SET);
    ssize_t got;
    while ((got = read(out_fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(got));
    if (ftruncate(out_fd, 0) != 0)
        std::perror("ftruncate");
    lseek(out_fd, 0, SEEK_SET);
    return out;
}

void report(const input &in, long n, bool later, const char *what, long value) {
    ++failures;
    std::fprintf(stderr, "FAIL %s: allocation %ld%s: %s (%ld)\n", in.path.c_str(), n,
                 later ? " and later" : "", what, value);
}

bool ends_with(const std::string &s, const char *tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether the last line of `out` is a failure report: the frame's
// "[func] Out of memory." or a family's "[func][line] Error",
// "[func][line], malloc failed" or "[func][line], data parse failed".
bool ends_in_failure_report(const std::string &out) {
    if (out.empty() || out.back() != '\n')
        return false;
    size_t start = out.rfind('\n', out.size() - 2);
    std::string last = out.substr(start == std::string::npos ? 0 : start + 1);
    last.pop_back();
    return last.size() > 2 && last[0] == '[' &&
           (ends_with(last, "] Out of memory.") || ends_with(last, "] Error") ||
            ends_with(last, "], malloc failed") || ends_with(last, "], data parse failed"));
}

// The report lines "[func][123] ..." with their line numbers as [N].
std::string normalize_lines(const std::string &out) {
    std::string s;
    for (size_t i = 0; i < out.size(); i++) {
        s += out[i];
        if (out[i] != ']' || i + 1 >= out.size() || out[i + 1] != '[')
            continue;
        size_t j = i + 2;
        while (j < out.size() && out[j] >= '0' && out[j] <= '9')
            j++;
        if (j > i + 2 && j < out.size() && out[j] == ']') {
            s += "[N";
            i = j - 1;
        }
    }
    return s;
}

// One call with allocation n failing; true when the call got past n
// allocations (so a larger n is worth trying). `expected` is what the call
// prints when no allocation fails: a successful call whose text copies all
// succeeded (no out-of-memory line) must print exactly that, even when its
// dump buffer could not be had; a failed call that prints something else
// must end with the report of its failure.
bool run_one(const input &in, long n, bool later, const std::string &expected) {
    vlox_json_msg *const untouched = reinterpret_cast<vlox_json_msg *>(&failures);
    vlox_json_msg *msg = untouched;
    long live_before = live_blocks;

    calls = 0;
    fail_at = n;
    fail_later = later;
    counting = true;
    int32_t rc = vlox_parse_json_msg(in.text.c_str(), &msg, in.type);
    if (rc == 0)
        vlox_delete_json_msg(msg);
    counting = false;
    long reached = calls;

    if (rc != 0 && rc != -1 && rc != -2 && rc != -3)
        report(in, n, later, "result outside {0,-1,-2,-3}", rc);
    if (rc != 0 && msg != untouched)
        report(in, n, later, "out-pointer changed on failure", rc);
    if (rc == 0 && msg == untouched)
        report(in, n, later, "no envelope on success", rc);
    if (live_blocks != live_before)
        report(in, n, later, "live heap blocks changed by", live_blocks - live_before);
    std::string out = take_output();
    if (rc == 0 && out.find("Error, out of memory.") == std::string::npos && out != expected)
        report(in, n, later, "printed output differs, bytes", static_cast<long>(out.size()));
    if (rc != 0 && out != expected && !ends_in_failure_report(out))
        report(in, n, later, "failure without its report, result", rc);
    if (show_failures && rc != 0 && out != expected)
        failed_outputs.insert({rc, out});
    return reached >= n;
}

bool load(const std::string &path, std::vector<input> *out) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, got);
    std::fclose(f);
    std::string base = path.substr(path.find_last_of('/') + 1);
    out->push_back({path, std::atoi(base.c_str()), text});
    return true;
}

void collect(const std::string &arg, std::vector<input> *out) {
    DIR *d = opendir(arg.c_str());
    if (!d) {
        if (!load(arg, out))
            std::fprintf(stderr, "cannot read %s\n", arg.c_str()), ++failures;
        return;
    }
    std::vector<std::string> names;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            names.push_back(arg + "/" + name);
    }
    closedir(d);
    for (const std::string &name : names)
        load(name, out);
}

} // namespace

int main(int argc, char **argv) {
    std::vector<input> inputs;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--show-failures") == 0) {
        show_failures = true;
        first = 2;
    }
    for (int i = first; i < argc; i++)
        collect(argv[i], &inputs);
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: alloc_fail FILE_OR_DIR...\n");
        return 2;
    }
#ifdef VLOXMSG_NEXT_ALLOCATOR
    // The blocks must come from the sanitizer's allocator, not around it.
    void *probe = malloc(16);
    bool owned = __sanitizer_get_ownership(probe) != 0;
    free(probe);
    if (!owned) {
        std::fprintf(stderr, "alloc_fail: the sanitizer does not see the allocations\n");
        return 2;
    }
#endif

    // The library prints dumps and failure lines: send them to a temporary
    // file, after stdout's own buffer exists, so the runtime allocates
    // nothing of its own during the calls.
    std::printf("alloc_fail: %zu inputs\n", inputs.size());
    std::fflush(stdout);
    int saved = dup(1);
    char out_path[] = "/tmp/vloxmsg_alloc_fail_XXXXXX";
    out_fd = mkstemp(out_path);
    if (out_fd < 0) {
        std::perror("mkstemp");
        return 2;
    }
    unlink(out_path);
    dup2(out_fd, 1);

    long total_calls = 0;
    size_t failed_inputs = 0;
    std::string listing; // --show-failures
    for (const input &in : inputs) {
        int failures_before = failures;
        vlox_json_msg *msg = nullptr;
        if (vlox_parse_json_msg(in.text.c_str(), &msg, in.type) == 0)
            vlox_delete_json_msg(msg);
        const std::string expected = take_output();
        for (bool later : {false, true}) {
            long n = 1;
            while (run_one(in, n, later, expected))
                ++n;
            total_calls += n;
        }
        if (failures != failures_before)
            ++failed_inputs;
        for (const auto &f : failed_outputs)
            listing += "--- " + in.path + ": result " + std::to_string(f.first) + "\n" +
                       normalize_lines(f.second);
        failed_outputs.clear();
    }

    std::fflush(stdout);
    dup2(saved, 1);
    close(out_fd);
    close(saved);
    std::fputs(listing.c_str(), stdout);
    std::printf("alloc_fail: %ld calls over %zu inputs\n", total_calls, inputs.size());
    std::printf("%zu passed, %zu failed\n", inputs.size() - failed_inputs, failed_inputs);
    return failures == 0 ? 0 : 1;
}
