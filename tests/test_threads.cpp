// Concurrency: eight threads at once parse, dump and delete different
// messages of every registered type, many rounds, with standard output going
// to a file. Every call must give the result it gives alone, and every dump
// must come out whole: the output holds each successful call's dump, exactly
// as a lone call prints it, as one contiguous piece. Failure and warning
// reports may fall between dumps, never inside one. A failing and a dumping
// thread side by side must also leave every failure report whole.
//
// A thread keeps nothing between calls: threads that made a call and then
// sit idle hold no heap block of the library's.
//
// Inputs: examples/*.json and tests/cases/*.json (named TYPE_what.json).
// Built with VLOXMSG_TSAN this is the ThreadSanitizer check.
#include "heap_meter.h"
#include "support.h"
#include "table_row.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int n_threads = 8;
constexpr int n_rounds = 400;
constexpr int n_pair_calls = 20000;

struct message {
    std::string path;
    int32_t type;
    std::string text;
    int32_t rc;       // result of a lone call
    std::string dump; // its dump when rc is 0
};

// One call; returns its result, deleting the envelope.
int32_t call(const message &m) {
    vlox_json_msg *msg = nullptr;
    int32_t rc = vlox_parse_json_msg(m.text.c_str(), &msg, m.type);
    if (rc == 0) {
        if (msg->msg_type != m.type)
            rc = 1; // not a result code: reported as a mismatch
        vlox_delete_json_msg(msg);
    }
    return rc;
}

std::vector<message> load_messages() {
    std::vector<message> out;
    for (const char *dir : {VLOXMSG_EXAMPLES_DIR, VLOXMSG_CASES_DIR}) {
        for (const std::string &path : vtest::list_files(dir, ".json"))
            out.push_back({path, vtest::type_of_file(path), vtest::read_file(path), 0, {}});
    }
    return out;
}

// Counts the whole dumps in `out`, scanning from the start: where one of the
// dumps begins, the longest that matches is taken whole; anything else (a
// piece of a failure line) is skipped a byte at a time.
std::map<std::string, int> count_dumps(const std::string &out, const std::set<std::string> &dumps) {
    std::map<std::string, int> seen;
    size_t at = 0;
    while (at < out.size()) {
        const std::string *best = nullptr;
        for (const std::string &d : dumps) {
            if (out.compare(at, d.size(), d) == 0 && (!best || d.size() > best->size()))
                best = &d;
        }
        if (best) {
            seen[*best]++;
            at += best->size();
        } else {
            at++;
        }
    }
    return seen;
}

TEST(Threads, ConcurrentCallsKeepResultsAndWholeDumps) {
    std::vector<message> messages = load_messages();
    ASSERT_FALSE(messages.empty());

    // Each message alone first: its result, and its dump as the row's dump
    // operation prints it (without the warnings a parse may print before).
    for (message &m : messages) {
        vlox_json_msg *msg = nullptr;
        {
            vtest::stdout_to_file quiet;
            ASSERT_TRUE(quiet.ok());
            m.rc = vlox_parse_json_msg(m.text.c_str(), &msg, m.type);
        }
        if (m.rc != 0)
            continue;
        const vlox::dispatch_row *row = vtest::table_row(m.type);
        ASSERT_NE(row, nullptr) << m.path;
        vtest::stdout_to_file capture;
        ASSERT_TRUE(capture.ok());
        row->dump(msg);
        m.dump = capture.finish();
        vlox_delete_json_msg(msg);
    }

    // Every registered type takes part with at least one successful parse.
    std::set<int32_t> parsed;
    std::set<std::string> dumps;
    for (const message &m : messages) {
        if (m.rc == 0) {
            parsed.insert(m.type);
            dumps.insert(m.dump);
        }
    }
    for (int32_t i = 0; i < callback_cnt; i++)
        EXPECT_EQ(parsed.count(callbacks[i].type), 1u)
            << "no sample or case of type " << callbacks[i].type << " (" << callbacks[i].name
            << ") parses";
    for (const std::string &d : dumps)
        ASSERT_FALSE(d.empty()) << "a successful parse printed no dump";

    // All threads start together; thread t takes message (t * 7 + round)
    // in each round, so different threads work on different messages.
    std::atomic<bool> go{false};
    std::vector<std::vector<int32_t>> results(n_threads);
    vtest::stdout_to_file capture;
    ASSERT_TRUE(capture.ok());
    std::vector<std::thread> threads;
    for (int t = 0; t < n_threads; t++) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int r = 0; r < n_rounds; r++)
                results[t].push_back(call(messages[(t * 7 + r) % messages.size()]));
        });
    }
    go.store(true);
    for (std::thread &th : threads)
        th.join();
    std::string out = capture.finish();

    std::map<std::string, int> expected;
    for (int t = 0; t < n_threads; t++) {
        ASSERT_EQ(results[t].size(), static_cast<size_t>(n_rounds));
        for (int r = 0; r < n_rounds; r++) {
            const message &m = messages[(t * 7 + r) % messages.size()];
            EXPECT_EQ(results[t][r], m.rc) << m.path << ", thread " << t << ", round " << r;
            if (m.rc == 0)
                expected[m.dump]++;
        }
    }
    std::map<std::string, int> seen = count_dumps(out, dumps);
    for (const auto &[dump, n] : expected)
        EXPECT_EQ(seen[dump], n) << "dump printed whole " << seen[dump] << " times, expected " << n
                                 << ":\n"
                                 << dump;
}

// One thread prints the parse error report of invalid JSON (the parser's
// verbose error text: several lines), another the dump of a weather report,
// many times each. The output must be nothing but whole reports and whole
// dumps, one after another.
TEST(Threads, FailureReportBesideDumpStaysWhole) {
    message failing{"invalid", 6002, "{\"a\"}", 0, {}};
    message dumping{"weather report", 6002, {}, 0, {}};
    dumping.text = vtest::read_file(VLOXMSG_EXAMPLES_DIR "/6002_weather_info.json");
    ASSERT_FALSE(dumping.text.empty());
    std::string report, dump;
    {
        vtest::stdout_to_file lone;
        ASSERT_TRUE(lone.ok());
        ASSERT_EQ(call(failing), VLOX_ERR_PARSE);
        report = lone.finish();
    }
    {
        vtest::stdout_to_file lone;
        ASSERT_TRUE(lone.ok());
        ASSERT_EQ(call(dumping), VLOX_OK);
        dump = lone.finish();
    }
    ASSERT_NE(report.find("(right here) ------^"), std::string::npos) << report;

    std::atomic<bool> go{false};
    std::atomic<int> bad_results{0};
    vtest::stdout_to_file capture;
    ASSERT_TRUE(capture.ok());
    std::thread fail_thread([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < n_pair_calls; i++)
            bad_results += call(failing) != VLOX_ERR_PARSE;
    });
    std::thread dump_thread([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < n_pair_calls; i++)
            bad_results += call(dumping) != VLOX_OK;
    });
    go.store(true);
    fail_thread.join();
    dump_thread.join();
    std::string out = capture.finish();
    EXPECT_EQ(bad_results.load(), 0);

    // Whole pieces are taken where they stand; any other byte belongs to a
    // piece that another thread's output split.
    int reports = 0, dumps = 0;
    size_t stray = 0;
    for (size_t at = 0; at < out.size();) {
        if (out.compare(at, report.size(), report) == 0) {
            reports++;
            at += report.size();
        } else if (out.compare(at, dump.size(), dump) == 0) {
            dumps++;
            at += dump.size();
        } else {
            stray++;
            at++;
        }
    }
    EXPECT_EQ(reports, n_pair_calls) << n_pair_calls - reports << " reports came out split";
    EXPECT_EQ(dumps, n_pair_calls) << n_pair_calls - dumps << " dumps came out split";
    EXPECT_EQ(stray, 0u) << "bytes outside whole reports and dumps";
}

// Runs `n` threads at once, each making one call of `m` and then waiting,
// idle, until `idle` has run; gives how many of them got m's result. The
// threads have small stacks, so that the C library keeps every one for
// reuse: a thread of a later round then allocates nothing of its own (its
// stack, its thread-local storage), and the heap while they wait shows
// what the calls left behind.
int round_of_calls(const message &m, int n, void (*idle)(void *), void *arg) {
    struct work {
        const message *m;
        pthread_barrier_t *done, *resume;
        bool ok;
    };
    pthread_barrier_t done, resume;
    pthread_barrier_init(&done, nullptr, static_cast<unsigned>(n) + 1);
    pthread_barrier_init(&resume, nullptr, static_cast<unsigned>(n) + 1);
    // Not on the heap: while the threads sit idle it holds only what the
    // calls left.
    work jobs[n_threads];
    pthread_t ids[n_threads];
    if (n > n_threads)
        std::abort();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    auto body = [](void *p) -> void * {
        auto *w = static_cast<work *>(p);
        w->ok = call(*w->m) == w->m->rc;
        pthread_barrier_wait(w->done);
        pthread_barrier_wait(w->resume);
        return nullptr;
    };
    int started = 0;
    for (int t = 0; t < n; t++) {
        jobs[t] = work{&m, &done, &resume, false};
        if (pthread_create(&ids[t], &attr, body, &jobs[t]) != 0)
            std::abort(); // the barriers wait for every thread
        started++;
    }
    pthread_attr_destroy(&attr);
    pthread_barrier_wait(&done);
    idle(arg);
    pthread_barrier_wait(&resume);
    int ok = 0;
    for (int t = 0; t < started; t++) {
        pthread_join(ids[t], nullptr);
        ok += jobs[t].ok ? 1 : 0;
    }
    pthread_barrier_destroy(&done);
    pthread_barrier_destroy(&resume);
    return ok;
}

// A call's memory belongs to the call: threads that each made a call of a
// 16 KB weather report (a tree of several arena blocks, a dump of several
// buffers) and now sit idle hold no heap byte, one thread or eight, and
// none is left after they exit.
TEST(Threads, IdleThreadsHoldNothing) {
    ASSERT_TRUE(vtest::heap_meter_works());
    std::string sample = vtest::read_file(VLOXMSG_EXAMPLES_DIR "/6002_weather_info.json");
    ASSERT_EQ(sample.substr(0, 1), "{");
    message m{"padded weather report", 6002, {}, 0, {}};
    m.text = "{\"padding\":\"" + std::string(16384, 'x') + "\"," + sample.substr(1);
    struct sample_heap {
        long long before, idle;
    };
    auto measure = [](void *p) { static_cast<sample_heap *>(p)->idle = vtest::heap_in_use(); };
    const int sizes[] = {1, n_threads};
    sample_heap heap[2] = {};
    long long after[2] = {};
    int ok[2] = {};
    {
        vtest::stdout_to_file quiet;
        ASSERT_TRUE(quiet.ok());
        ASSERT_EQ(call(m), VLOX_OK); // the stream's buffer, before anything is counted
        for (int i = 0; i < 2; i++) {
            sample_heap warm{};
            round_of_calls(m, sizes[i], measure, &warm); // threads' own first blocks
            heap[i].before = vtest::heap_in_use();
            ok[i] = round_of_calls(m, sizes[i], measure, &heap[i]);
            after[i] = vtest::heap_in_use() - heap[i].before;
        }
    }
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(ok[i], sizes[i]) << sizes[i] << " threads";
        EXPECT_EQ(heap[i].idle - heap[i].before, 0)
            << sizes[i] << " idle threads hold bytes after their call";
        EXPECT_EQ(after[i], 0) << sizes[i] << " threads left bytes allocated at exit";
    }
}

} // namespace
