// Stack probe: how much of the caller's stack one call of the library
// needs, and that it runs on a small thread stack.
//
//   stack_probe [--limit=BYTES] FILE_OR_DIR...
//
// Every input (TYPE_anything.json) runs, with standard output fully
// buffered, line buffered and unbuffered, in a process of its own that has
// not called the library before (so the dynamic loader's lazy binding of
// every call the library makes costs what it costs a thread's first call),
// on a thread whose stack is 16 KiB with a guard page below it, painted
// before the thread starts. The call is its parse, its dump or failure
// report and its delete. Beside the inputs, the cases of failures that
// print reports: invalid arguments, text that is not JSON (the parser's
// verbose error), a type without a row, and each of the first allocations
// of a sample failing in turn (the out-of-memory reports).
//
// Each case must complete (a crash on the 16 KiB stack fails it) and use at
// most the limit (default 8192 bytes) of the stack below the thread's
// entry. The program prints the deepest case per buffering mode, and with
// STACK_PROBE_ALL=1 in the environment every case's figure.
#include "support.h"
#include "vloxmsg.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace {

// Allocation `fail_at` of the measured call fails (0: none).
long fail_at = 0;
long allocations = 0;
bool counting = false;

bool should_fail() {
    return counting && ++allocations == fail_at;
}

} // namespace

extern "C" {

void *malloc(size_t n) {
    return should_fail() ? nullptr : __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    return should_fail() ? nullptr : __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    return should_fail() ? nullptr : __libc_realloc(p, n);
}
void free(void *p) {
    __libc_free(p);
}

} // extern "C"

namespace {

constexpr size_t thread_stack = 16384;
constexpr unsigned char paint = 0xa5;

struct probe_case {
    std::string name;
    std::string text;
    int32_t type;
    bool null_text; // the invalid-arguments case
    long fail_at;
};

enum class buffering { full, line, none };
const char *const buffering_names[] = {"fully buffered", "line buffered", "unbuffered"};

struct call {
    const probe_case *c;
    char *entry; // the thread function's frame
};

void *run_call(void *arg) {
    auto *a = static_cast<call *>(arg);
    a->entry = static_cast<char *>(__builtin_frame_address(0));
    vlox_json_msg *msg = nullptr;
    fail_at = a->c->fail_at;
    allocations = 0;
    counting = true;
    int32_t rc =
        vlox_parse_json_msg(a->c->null_text ? nullptr : a->c->text.c_str(), &msg, a->c->type);
    if (rc == VLOX_OK)
        vlox_delete_json_msg(msg);
    counting = false;
    std::fflush(stdout);
    return nullptr;
}

// In a new process: the case's call on a painted 16 KiB stack; writes the
// bytes it used to `out`. Exits 0, or dies with the call.
[[noreturn]] void child(const probe_case &c, buffering b, int out) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0)
        _exit(3);
    static const int modes[] = {_IOFBF, _IOLBF, _IONBF};
    if (setvbuf(stdout, nullptr, modes[static_cast<int>(b)], BUFSIZ) != 0)
        _exit(3);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto *base = static_cast<char *>(mmap(nullptr, page + thread_stack, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base == MAP_FAILED || mprotect(base, page, PROT_NONE) != 0)
        _exit(3);
    char *stack = base + page;
    std::memset(stack, paint, thread_stack);
    pthread_attr_t attr;
    pthread_t thread;
    call a{&c, nullptr};
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstack(&attr, stack, thread_stack) != 0 ||
        pthread_create(&thread, &attr, run_call, &a) != 0 || pthread_join(thread, nullptr) != 0)
        _exit(3);
    const char *low = stack;
    while (low < a.entry && static_cast<unsigned char>(*low) == paint)
        low++;
    long used = static_cast<long>(a.entry - low);
    if (write(out, &used, sizeof used) != static_cast<ssize_t>(sizeof used))
        _exit(3);
    _exit(0);
}

// Runs the case in a child; the bytes of stack it used, or a negative
// value with `why` set when it did not complete.
long measure(const probe_case &c, buffering b, std::string *why) {
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "pipe";
        return -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(c, b, fds[1]);
    }
    close(fds[1]);
    long used = -1;
    ssize_t got = pid > 0 ? read(fds[0], &used, sizeof used) : -1;
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        *why = "fork";
        return -1;
    }
    if (WIFSIGNALED(status)) {
        *why = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) +
               " on a 16 KiB stack";
        return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        got != static_cast<ssize_t>(sizeof used)) {
        *why = "the probe itself failed";
        return -1;
    }
    return used;
}

// The inputs of an argument: the .json files of a folder, or the file.
void collect(const std::string &arg, std::vector<probe_case> *cases) {
    std::vector<std::string> paths = vtest::list_files(arg, ".json");
    if (paths.empty())
        paths.push_back(arg);
    for (const std::string &path : paths)
        cases->push_back({path.substr(path.find_last_of('/') + 1), vtest::read_file(path),
                          vtest::type_of_file(path), false, 0});
}

} // namespace

int main(int argc, char **argv) {
    long limit = 8192;
    std::vector<probe_case> cases;
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], "--limit=", 8) == 0)
            limit = std::atol(argv[i] + 8);
        else
            collect(argv[i], &cases);
    }
    if (cases.empty()) {
        std::fprintf(stderr, "usage: stack_probe [--limit=BYTES] FILE_OR_DIR...\n");
        return 2;
    }
    // The out-of-memory reports: the first allocations of a weather report
    // and of a portal news page, if given, failing one at a time (the
    // envelope, the tree, the parser's blocks, the first text copies and
    // blocks).
    for (size_t i = 0, n = cases.size(); i < n; i++) {
        const probe_case c = cases[i];
        if (c.name != "6002_weather_info.json" && c.name != "2_t7q_news.json")
            continue;
        for (long k = 1; k <= 24; k++)
            cases.push_back({c.name + ", allocation " + std::to_string(k) + " failing", c.text,
                             c.type, false, k});
    }
    cases.push_back({"invalid arguments", "", 6002, true, 0});
    cases.push_back({"not JSON", "{\"result\": [{\"city_code\": \"101010100\", \"weathers\": [}",
                     6002, false, 0});
    cases.push_back({"no row for the type", "{}", vtest::unknown_type(), false, 0});

    int failures = 0;
    for (buffering b : {buffering::full, buffering::line, buffering::none}) {
        long deepest = 0;
        std::string deepest_case;
        for (const probe_case &c : cases) {
            std::string why;
            long used = measure(c, b, &why);
            if (used < 0 || used > limit) {
                failures++;
                std::fprintf(stderr, "FAIL %s, %s: %s\n", c.name.c_str(),
                             buffering_names[static_cast<int>(b)],
                             used < 0 ? why.c_str()
                                      : (std::to_string(used) + " bytes of stack, more than " +
                                         std::to_string(limit))
                                            .c_str());
            }
            if (std::getenv("STACK_PROBE_ALL"))
                std::printf("%6ld %s\n", used, c.name.c_str());
            if (used > deepest) {
                deepest = used;
                deepest_case = c.name;
            }
        }
        std::printf("stack_probe: %zu cases, stdout %s: at most %ld bytes (%s)\n", cases.size(),
                    buffering_names[static_cast<int>(b)], deepest, deepest_case.c_str());
    }
    return failures == 0 ? 0 : 1;
}
