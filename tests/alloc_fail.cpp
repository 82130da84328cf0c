// Allocation-failure harness.
//
// This program replaces the process's malloc family, so it sees every
// allocation: the library's, YAJL's and the C and C++ runtimes'. During a
// call under test it also behaves as C allows a C library to: a request for
// zero bytes gives null. For every input it first runs the full call
// (parse, dump, delete) with no allocation failing, which must print the
// input's expected output and give its expected result. Then it runs the
// call once per N, failing the Nth allocation of the call (and, in a second
// pass, the Nth and every later one), until a call completes without
// reaching N. Each call must leave the out-pointer untouched on failure,
// leave exactly as many live heap blocks as before it, and end in one of
// these ways:
//   - the normal result and output. A text that could not be copied prints
//     "[func][line] Error, out of memory." and stays null while the parse
//     goes on: its dump line shows (null), and a report that depends on its
//     value may be missing;
//   - -2 and the frame's report alone, "[vlox_alloc_msg] Out of memory." or
//     "[vlox_parse_json_msg] Out of memory." (envelope, document tree);
//   - the out-of-memory result of the message's family, -2 for the vehicle
//     service messages (types from 2002 up) and -1 for the portal (1-4, 19,
//     20), audio content (5-18, 30) and music player (21-26) messages, with
//     the report lines that the normal output starts with, up to the point
//     of failure, then the family's report line: "[func][line], malloc
//     failed" for the vehicle messages, "[func][line] Error" for the others.
//
//   alloc_fail [--show-failures] [--dlopen=LIB] [--expected=DIR]... FILE_OR_DIR...
//
// The harness links the library's objects (the same as libvloxmsg.so's).
// With --dlopen=LIB it calls the entry points of the shared library LIB
// instead, loaded with dlopen, and makes every call the first call of a
// new thread: a library that kept per-thread state would allocate it in
// that call, where a failed allocation must end the call like any other.
//
// Inputs are named TYPE_anything.json. The expected output of NAME.json is
// NAME.out beside it or in one of the --expected directories: the printed
// lines with source line numbers written [N], then "result: N".
// --show-failures lists, per input, every distinct output of a failed call
// (line numbers as [N]) under a line "--- PATH: result N".
#include "vloxmsg.h"
#include "vloxmsg_internal.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "memalign_family.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VLOXMSG_NEXT_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VLOXMSG_NEXT_ALLOCATOR 1
#endif
#endif

#ifdef VLOXMSG_NEXT_ALLOCATOR
// Under a sanitizer the sanitizer's allocator must see every block, so the
// functions below forward to the sanitizer runtime's. A runtime linked into
// the program itself (clang's static ones) is no next definition after this
// program's: its functions are reached under the names of the runtime's own
// (GCC's shared runtimes have them too). Without those names, the next
// definitions are looked up on first use; dlsym may allocate while it looks
// them up: those few blocks come from a static buffer and are never freed.
#include <dlfcn.h>

extern "C" {
// The sanitizer runtimes' (GCC's and clang's) answer to "is this block mine".
int __sanitizer_get_ownership(const volatile void *p);
// Their malloc family, under its own names.
__attribute__((weak)) void *__interceptor_malloc(size_t);
__attribute__((weak)) void *__interceptor_calloc(size_t, size_t);
__attribute__((weak)) void *__interceptor_realloc(void *, size_t);
__attribute__((weak)) void *__interceptor_memalign(size_t, size_t);
__attribute__((weak)) void __interceptor_free(void *);
}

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

VLOXMSG_ALLOC_HOOK void *bootstrap_alloc(size_t n) {
    size_t size = (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (size > sizeof bootstrap - bootstrap_used)
        return nullptr;
    void *p = bootstrap + bootstrap_used;
    bootstrap_used += size;
    std::memset(p, 0, size);
    return p;
}

VLOXMSG_ALLOC_HOOK bool from_bootstrap(void *p) {
    return p >= static_cast<void *>(bootstrap) &&
           p < static_cast<void *>(bootstrap + sizeof bootstrap);
}

template <class F>
VLOXMSG_ALLOC_HOOK void resolve_one(F *fn, const char *name) {
    *fn = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (!*fn) {
        static const char msg[] = "alloc_fail: no next allocator\n";
        (void)!write(2, msg, sizeof msg - 1);
        _exit(2);
    }
}

// True while dlsym runs: the caller then takes a bootstrap block.
VLOXMSG_ALLOC_HOOK bool resolve() {
    if (next.free)
        return true;
    if (__interceptor_malloc && __interceptor_calloc && __interceptor_realloc &&
        __interceptor_memalign && __interceptor_free) {
        next = {__interceptor_malloc, __interceptor_calloc, __interceptor_realloc,
                __interceptor_memalign, __interceptor_free};
        return true;
    }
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

VLOXMSG_ALLOC_HOOK void *real_malloc(size_t n) {
    return resolve() ? next.malloc(n) : bootstrap_alloc(n);
}
VLOXMSG_ALLOC_HOOK void *real_calloc(size_t n, size_t size) {
    return resolve() ? next.calloc(n, size) : bootstrap_alloc(n * size);
}
VLOXMSG_ALLOC_HOOK void *real_realloc(void *p, size_t n) {
    if (from_bootstrap(p)) {
        void *q = real_malloc(n);
        size_t avail = static_cast<size_t>(bootstrap + sizeof bootstrap - static_cast<char *>(p));
        if (q)
            std::memcpy(q, p, n < avail ? n : avail);
        return q;
    }
    return resolve() ? next.realloc(p, n) : nullptr;
}
VLOXMSG_ALLOC_HOOK void *real_memalign(size_t align, size_t n) {
    return resolve() ? next.memalign(align, n) : nullptr;
}
VLOXMSG_ALLOC_HOOK void real_free(void *p) {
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
bool counting = false;   // the call under test runs: count, fail, zero sizes null
long calls = 0;          // allocations of the call so far
long fail_at = 0;        // 1-based allocation to fail; 0: none
bool fail_later = false; // fail every allocation from fail_at on

VLOXMSG_ALLOC_HOOK bool should_fail() {
    if (!counting)
        return false;
    ++calls;
    return fail_at > 0 && (calls == fail_at || (fail_later && calls > fail_at));
}

} // namespace

extern "C" {

VLOXMSG_ALLOC_HOOK void *malloc(size_t n) {
    if (counting && n == 0)
        return nullptr;
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = real_malloc(n);
    if (p)
        ++live_blocks;
    return p;
}

VLOXMSG_ALLOC_HOOK void *calloc(size_t n, size_t size) {
    if (counting && (n == 0 || size == 0))
        return nullptr;
    if (should_fail()) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = real_calloc(n, size);
    if (p)
        ++live_blocks;
    return p;
}

VLOXMSG_ALLOC_HOOK void free(void *p) {
    if (p) {
        --live_blocks;
        real_free(p);
    }
}

VLOXMSG_ALLOC_HOOK void *realloc(void *p, size_t n) {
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

VLOXMSG_ALLOC_HOOK void *memalign(size_t align, size_t n) {
    if (counting && n == 0)
        return nullptr;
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

namespace {

struct input {
    std::string path;
    int type;
    std::string text;
    std::string expected; // its output with no allocation failing, "result: N" last
};

std::vector<std::string> expected_dirs;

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

// What a call printed, with source line numbers written [N] ("[func][123]"
// becomes "[func][N]"), as the expected outputs have them.
std::string normalize_lines(const std::string &out) {
    std::string norm;
    for (size_t i = 0; i < out.size();) {
        size_t j = i + 2;
        if (out.compare(i, 2, "][") == 0) {
            while (j < out.size() && out[j] >= '0' && out[j] <= '9')
                j++;
        }
        if (j > i + 2 && j < out.size() && out[j] == ']') {
            norm += "][N]";
            i = j + 1;
        } else {
            norm += out[i++];
        }
    }
    return norm;
}

struct outcome {
    int32_t rc;
    std::string out; // what the call printed
    long reached;    // allocations the call made or tried
};

// One call with allocation n failing (none for 0), and the checks that hold
// for every call: the result is a result code, the out-pointer is set
// exactly on success, and no heap block is left behind.
// The entry points called: the linked ones, or those of the --dlopen
// library.
int32_t (*parse_fn)(const char *, vlox_json_msg **, int32_t) = vlox_parse_json_msg;
int32_t (*delete_fn)(vlox_json_msg *) = vlox_delete_json_msg;
bool on_new_thread = false;

struct call_args {
    const input *in;
    vlox_json_msg **msg;
    long n;
    bool later;
    int32_t rc;
};

// The call under test, with allocation n failing (none for 0), counted
// from its first allocation to its last.
void *counted_call(void *p) {
    auto *a = static_cast<call_args *>(p);
    calls = 0;
    fail_at = a->n;
    fail_later = a->later;
    counting = true;
    a->rc = parse_fn(a->in->text.c_str(), a->msg, a->in->type);
    if (a->rc == 0)
        delete_fn(*a->msg);
    counting = false;
    return nullptr;
}

outcome run_call(const input &in, long n, bool later) {
    vlox_json_msg *const untouched = reinterpret_cast<vlox_json_msg *>(&failures);
    vlox_json_msg *msg = untouched;
    long live_before = live_blocks;

    call_args args{&in, &msg, n, later, 0};
    pthread_t thread;
    if (!on_new_thread) {
        counted_call(&args);
    } else if (pthread_create(&thread, nullptr, counted_call, &args) != 0 ||
               pthread_join(thread, nullptr) != 0) {
        std::perror("alloc_fail: thread");
        std::exit(2);
    }
    int32_t rc = args.rc;

    if (rc != 0 && rc != -1 && rc != -2 && rc != -3)
        report(in, n, later, "result outside {0,-1,-2,-3}", rc);
    if (rc != 0 && msg != untouched)
        report(in, n, later, "out-pointer changed on failure", rc);
    if (rc == 0 && msg == untouched)
        report(in, n, later, "no envelope on success", rc);
    if (live_blocks != live_before)
        report(in, n, later, "live heap blocks changed by", live_blocks - live_before);
    return outcome{rc, take_output(), calls};
}

// The lines of a call's output, without their newlines; false when the
// output does not end with a newline.
bool split_lines(const std::string &out, std::vector<std::string> *lines) {
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        if (nl == std::string::npos)
            return false;
        lines->push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return true;
}

// A report line: "[func][line]" and `tail`, or, with a null tail, any line
// that starts with '[' (no dump line does).
bool is_report(const std::string &line, const char *tail = nullptr) {
    if (line.empty() || line[0] != '[')
        return false;
    if (!tail)
        return true;
    size_t i = 1;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_'))
        i++;
    if (i == 1 || line.compare(i, 2, "][") != 0)
        return false;
    size_t digits = i + 2;
    i = digits;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        i++;
    return i > digits && line.compare(i, std::string::npos, std::string("]") + tail) == 0;
}

// The report of a text copy that failed: the text stays null, the parse
// goes on.
bool is_copy_failure(const std::string &line) {
    return is_report(line, " Error, out of memory.");
}

// A dump line "label value" of the normal output as it prints when the
// value's text could not be copied: "label (null)".
bool is_null_of(const std::string &line, const std::string &normal) {
    size_t blank = normal.find(' ', normal.find_first_not_of('\t'));
    return blank != std::string::npos && line.size() == blank + 7 &&
           line.compare(0, blank + 1, normal, 0, blank + 1) == 0 &&
           line.compare(blank + 1, std::string::npos, "(null)") == 0;
}

// The out-of-memory result of a message type's family and the tail of its
// report line, from its row. Types without a row have none (0).
struct family {
    int32_t no_memory;
    std::string report;
};

family family_of(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return {callbacks[i].family->no_memory_result,
                    std::string(callbacks[i].family->no_memory_tail)};
    }
    return {0, {}};
}

// `got` are the lines of a call whose failed text copies (`copies` of them)
// printed their reports, which are already taken out; `normal` those of the
// call with no allocation failing. When the call succeeded or failed as
// the normal one did, its lines are the normal ones, except that a text
// that could not be copied prints as (null) and a report that depends on a
// text's value (a count announced in a text, say) may be missing.
bool is_normal_output(const std::vector<std::string> &got, const std::vector<std::string> &normal,
                      size_t copies) {
    size_t i = 0, j = 0, nulls = 0;
    while (i < normal.size() || j < got.size()) {
        if (i < normal.size() && j < got.size() && got[j] == normal[i]) {
            i++, j++;
        } else if (copies > 0 && i < normal.size() && is_report(normal[i])) {
            i++;
        } else if (i < normal.size() && j < got.size() && nulls < copies &&
                   is_null_of(got[j], normal[i])) {
            i++, j++, nulls++;
        } else {
            return false;
        }
    }
    return true;
}

// When the family's parse gave up for lack of memory, the call printed the
// report lines that the normal output starts with, up to the point of
// failure (warnings, reports of parts the message skips), then the family's
// report line, and no dump.
bool is_family_failure(const std::vector<std::string> &got, const std::vector<std::string> &normal,
                       size_t copies, const family &f) {
    if (f.report.empty() || got.empty() || !is_report(got.back(), f.report.c_str()))
        return false;
    size_t i = 0;
    for (size_t j = 0; j + 1 < got.size(); j++, i++) {
        while (copies > 0 && i < normal.size() && got[j] != normal[i] && is_report(normal[i]))
            i++;
        if (i == normal.size() || got[j] != normal[i] || !is_report(normal[i]))
            return false;
    }
    return true;
}

// What a call with allocations failing may give: the normal result and
// output (text copies that failed aside), the frame's out-of-memory report
// and -2 (envelope, document tree), or the family's out-of-memory result
// and report. Null when the call gave one of them, else what is wrong.
const char *check_outcome(const input &in, const outcome &o, const outcome &normal) {
    if (o.rc == -2 && (o.out == "[vlox_alloc_msg] Out of memory.\n" ||
                       o.out == "[vlox_parse_json_msg] Out of memory.\n"))
        return nullptr;
    std::vector<std::string> lines, normal_lines, got;
    if (!split_lines(o.out, &lines) || !split_lines(normal.out, &normal_lines))
        return "output does not end with a newline";
    // Text copy reports come before the dump, among the parse's reports.
    size_t copies = 0;
    bool parse_reports = true;
    for (const std::string &line : lines) {
        parse_reports = parse_reports && is_report(line);
        if (parse_reports && is_copy_failure(line))
            copies++;
        else
            got.push_back(line);
    }
    if (o.rc == normal.rc &&
        (copies == 0 ? o.out == normal.out : is_normal_output(got, normal_lines, copies)))
        return nullptr;
    const family f = family_of(in.type);
    if (o.rc == f.no_memory && is_family_failure(got, normal_lines, copies, f))
        return nullptr;
    if (o.rc != normal.rc && o.rc != f.no_memory && o.rc != -2)
        return "result neither the normal one nor an out-of-memory result";
    return "printed output is neither the normal one nor an out-of-memory report";
}

// One call with allocation n failing; true when the call got past n
// allocations (so a larger n is worth trying).
bool run_one(const input &in, long n, bool later, const outcome &normal) {
    outcome o = run_call(in, n, later);
    if (const char *wrong = check_outcome(in, o, normal)) {
        report(in, n, later, wrong, o.rc);
        std::fprintf(stderr, "%s", o.out.c_str());
    }
    if (show_failures && o.rc != 0 && o.out != normal.out)
        failed_outputs.insert({o.rc, o.out});
    return o.reached >= n;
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
    std::string name = base.substr(0, base.size() - 5) + ".out";
    std::string expected;
    std::vector<std::string> dirs = {path.substr(0, path.size() - base.size())};
    for (const std::string &dir : expected_dirs)
        dirs.push_back(dir + "/");
    for (const std::string &dir : dirs) {
        if (FILE *e = std::fopen((dir + name).c_str(), "rb")) {
            while ((got = std::fread(buf, 1, sizeof buf, e)) > 0)
                expected.append(buf, got);
            std::fclose(e);
            break;
        }
    }
    out->push_back({path, std::atoi(base.c_str()), text, expected});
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
    const std::string expected_opt = "--expected=";
    const std::string dlopen_opt = "--dlopen=";
    const char *lib = nullptr;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--show-failures") == 0)
            show_failures = true;
        else if (std::strncmp(argv[i], expected_opt.c_str(), expected_opt.size()) == 0)
            expected_dirs.push_back(argv[i] + expected_opt.size());
        else if (std::strncmp(argv[i], dlopen_opt.c_str(), dlopen_opt.size()) == 0)
            lib = argv[i] + dlopen_opt.size();
        else
            paths.push_back(argv[i]);
    }
    for (const std::string &path : paths)
        collect(path, &inputs);
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: alloc_fail [--show-failures] [--dlopen=LIB] "
                             "[--expected=DIR]... FILE_OR_DIR...\n");
        return 2;
    }
    if (lib) {
        void *h = dlopen(lib, RTLD_NOW | RTLD_LOCAL);
        void *p = h ? dlsym(h, "vlox_parse_json_msg") : nullptr;
        void *d = h ? dlsym(h, "vlox_delete_json_msg") : nullptr;
        if (!p || !d) {
            std::fprintf(stderr, "alloc_fail: %s: %s\n", lib, dlerror());
            return 2;
        }
        std::memcpy(&parse_fn, &p, sizeof p);
        std::memcpy(&delete_fn, &d, sizeof d);
        on_new_thread = true;
        // The C library keeps a block of the first thread it starts (with
        // the thread's stack, for reuse): started once before any call is
        // counted, it is not taken for a block a call left behind.
        pthread_t warm;
        if (pthread_create(
                &warm, nullptr, [](void *) -> void * { return nullptr; }, nullptr) != 0 ||
            pthread_join(warm, nullptr) != 0) {
            std::perror("alloc_fail: thread");
            return 2;
        }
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
        const outcome normal = run_call(in, 0, false);
        if (in.expected.empty()) {
            report(in, 0, false, "no expected output", 0);
        } else if (normalize_lines(normal.out) + "result: " + std::to_string(normal.rc) + "\n" !=
                   in.expected) {
            report(in, 0, false, "output or result differs from the expected, result", normal.rc);
            std::fprintf(stderr, "%s", normal.out.c_str());
        }
        for (bool later : {false, true}) {
            long n = 1;
            while (run_one(in, n, later, normal))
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
