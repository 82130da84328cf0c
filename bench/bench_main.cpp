// vloxmsg_bench: the library against YAJL in the same run, on the same texts.
//
//   vloxmsg_bench [--corpus=DIR] [--quick] [--benchmark_...]
//
// For every message of the corpus (default: the one generated into the
// build tree) three cases run side by side:
//   vloxmsg/NAME     vlox_parse_json_msg (its dump included) and
//                    vlox_delete_json_msg
//   yajl_floor/NAME  YAJL's event parse, comments allowed, strings not
//                    validated, callbacks that do nothing
//   yajl_tree/NAME   yajl_tree_parse and yajl_tree_free
// Messages of types without a dispatch row are skipped. The library's
// output (dumps) goes to /dev/null; the report goes to what standard output
// was when the program started. After the Google Benchmark table comes a
// summary: time per message (the best of the repetitions), throughput, the
// ratios to the two YAJL cases per message and as the median over the
// corpus, and from a counting allocator the peak heap of one call (as a
// multiple of the message size) and its number of allocations. --quick runs
// one iteration per case, so a CI job can check that everything still
// builds and runs; its times mean nothing. No number is checked against a
// target: the summary only says how the run compares.
#include "alloc_count.h"
#include "bench_common.h"
#include "vloxmsg_internal.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#ifndef VLOXMSG_BENCH_CORPUS
#define VLOXMSG_BENCH_CORPUS "corpus"
#endif

namespace {

using bench::message;
using bench::mode;

// An output stream buffer on a file descriptor: the report's way to what
// standard output was before it was pointed at /dev/null.
class fd_buf : public std::streambuf {
  public:
    explicit fd_buf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
    ~fd_buf() override { sync(); }

  protected:
    int overflow(int c) override {
        if (sync() != 0)
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char *p = pbase();
        while (p < pptr()) {
            ssize_t n = write(fd_, p, static_cast<size_t>(pptr() - p));
            if (n <= 0)
                return -1;
            p += n;
        }
        setp(buf_, buf_ + sizeof buf_);
        return 0;
    }

  private:
    int fd_;
    char buf_[4096];
};

// Seconds per iteration of every case, by its name, from every repetition.
// With repetitions the table it prints shows only the median line of each
// case.
class recording_reporter : public benchmark::ConsoleReporter {
  public:
    recording_reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            double seconds =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration)
                samples_[name].push_back(seconds);
            else if (r.aggregate_name == "median")
                medians_[name] = seconds;
        }
        // With repetitions the table shows the median line of each case only.
        std::vector<Run> shown;
        for (const Run &r : runs) {
            bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                shown.push_back(r);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Seconds per iteration, the best of the repetitions (on a shared
    // machine the others carry the noise); a negative value when the case
    // did not run.
    double seconds(const std::string &name) const {
        auto s = samples_.find(name);
        if (s != samples_.end() && !s->second.empty())
            return *std::min_element(s->second.begin(), s->second.end());
        auto m = medians_.find(name);
        return m != medians_.end() ? m->second : -1;
    }

  private:
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> medians_;
};

double median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string format_time(double seconds) {
    char b[32];
    if (seconds < 0 || std::isnan(seconds))
        return "-";
    if (seconds < 1e-6)
        std::snprintf(b, sizeof b, "%.0f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(b, sizeof b, "%.2f us", seconds * 1e6);
    else
        std::snprintf(b, sizeof b, "%.3f ms", seconds * 1e3);
    return b;
}

std::string format(const char *fmt, double v) {
    char b[32];
    if (std::isnan(v))
        return "-";
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

std::string pad(const std::string &s, size_t width, bool left = false) {
    if (s.size() >= width)
        return s;
    return left ? s + std::string(width - s.size(), ' ') : std::string(width - s.size(), ' ') + s;
}

struct heap_result {
    bench::heap_stats stats;
    bool ok;
};

// One call of the mode with the counting allocator watching.
heap_result measure_heap(mode m, const message &msg) {
    bench::count_begin();
    bool ok = bench::run(m, msg);
    bench::heap_stats s = bench::count_end();
    return heap_result{s, ok};
}

struct row {
    const message *msg;
    double t[3];      // seconds per call, by mode
    heap_result h[3]; // heap of one call, by mode
};

void print_summary(std::ostream &os, const std::vector<row> &rows, bool quick) {
    os << "\nSummary: time per message (best of the repetitions), MiB/s of the full\n"
          "vloxmsg call, ratios to the two YAJL cases, and from the counting allocator\n"
          "the peak live heap of one call (usable bytes) as a multiple of the message\n"
          "size and its number of allocations (malloc, calloc, realloc calls).\n";
    if (quick)
        os << "(--quick: one iteration per case, the times mean nothing)\n";
    os << "\n";
    size_t w = 4;
    for (const row &r : rows)
        w = std::max(w, r.msg->name.size());
    const char *heads[] = {"bytes",     "vloxmsg", "MiB/s",          "yajl_floor",
                           "yajl_tree", "v/floor", "v/tree",         "ns/B",
                           "peak/size", "allocs",  "tree peak/size", "tree allocs"};
    const size_t widths[] = {8, 10, 7, 10, 10, 7, 6, 6, 9, 7, 14, 11};
    os << pad("file", w, true);
    for (size_t i = 0; i < 12; i++)
        os << "  " << pad(heads[i], widths[i]);
    os << "\n";

    std::vector<double> c[12];
    auto put_row = [&](const std::string &name, const double *v) {
        os << pad(name, w, true);
        const char *fmts[] = {"%.0f", nullptr, "%.1f", nullptr, nullptr, "%.2f",
                              "%.2f", "%.2f",  "%.2f", "%.0f",  "%.2f",  "%.0f"};
        for (size_t i = 0; i < 12; i++) {
            std::string s =
                (i == 1 || i == 3 || i == 4) ? format_time(v[i]) : format(fmts[i], v[i]);
            os << "  " << pad(s, widths[i]);
        }
        os << "\n";
    };
    for (const row &r : rows) {
        double size = static_cast<double>(r.msg->text.size());
        double v[12] = {size,
                        r.t[0],
                        size / r.t[0] / (1024.0 * 1024.0),
                        r.t[1],
                        r.t[2],
                        r.t[0] / r.t[1],
                        r.t[0] / r.t[2],
                        r.t[0] * 1e9 / size,
                        static_cast<double>(r.h[0].stats.peak) / size,
                        static_cast<double>(r.h[0].stats.allocations),
                        static_cast<double>(r.h[2].stats.peak) / size,
                        static_cast<double>(r.h[2].stats.allocations)};
        for (size_t i = 0; i < 12; i++)
            c[i].push_back(v[i]);
        put_row(r.msg->name, v);
    }
    double med[12];
    for (size_t i = 0; i < 12; i++)
        med[i] = median(c[i]);
    put_row("median (" + std::to_string(rows.size()) + " messages)", med);

    // The targets, as information only.
    std::vector<double> small_ratio, mid_nspb, big_nspb, mid_floor_nspb, big_floor_nspb;
    for (const row &r : rows) {
        size_t n = r.msg->text.size();
        double ratio = r.t[0] / r.t[1];
        if (n < 100)
            small_ratio.push_back(ratio);
        if (n >= 10000 && n < 100000) {
            mid_nspb.push_back(r.t[0] * 1e9 / static_cast<double>(n));
            mid_floor_nspb.push_back(r.t[1] * 1e9 / static_cast<double>(n));
        }
        if (n >= 300000) {
            big_nspb.push_back(r.t[0] * 1e9 / static_cast<double>(n));
            big_floor_nspb.push_back(r.t[1] * 1e9 / static_cast<double>(n));
        }
    }
    auto verdict = [](bool met) { return met ? "met" : "missed"; };
    os << "\nTargets (information only, nothing is asserted):\n";
    os << "  median vloxmsg/yajl_floor            " << format("%.2f", med[5])
       << "   target <= 1.8   " << verdict(med[5] <= 1.8) << "\n";
    os << "  median vloxmsg/yajl_tree             " << format("%.2f", med[6])
       << "   target <= 0.6   " << verdict(med[6] <= 0.6) << "\n";
    if (!small_ratio.empty()) {
        double worst = *std::max_element(small_ratio.begin(), small_ratio.end());
        os << "  messages under 100 B, vloxmsg/yajl_floor: worst " << format("%.2f", worst)
           << ", median " << format("%.2f", median(small_ratio)) << " (" << small_ratio.size()
           << " messages)   target <= 2.0   " << verdict(worst <= 2.0) << "\n";
    }
    os << "  median peak heap / message size      " << format("%.2f", med[8])
       << "   target <= 3     " << verdict(med[8] <= 3.0) << "\n";
    if (!mid_nspb.empty() && !big_nspb.empty()) {
        double mid = median(mid_nspb), big = median(big_nspb);
        os << "  ns/B of vloxmsg, median of 10-100 KB: " << format("%.2f", mid)
           << ", of >= 300 KB: " << format("%.2f", big) << " (x" << format("%.2f", big / mid)
           << "; yajl_floor " << format("%.2f", median(mid_floor_nspb)) << " -> "
           << format("%.2f", median(big_floor_nspb)) << ")   target roughly flat (x <= 1.3)   "
           << verdict(big / mid <= 1.3) << "\n";
    }
}

int usage() {
    std::fprintf(stderr, "usage: vloxmsg_bench [--corpus=DIR] [--quick] [--benchmark_...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // The library writes its dumps to standard output; they go to /dev/null
    // and the report to what standard output was.
    int report_fd = bench::stdout_to_null();
    if (report_fd < 0) {
        std::perror("vloxmsg_bench: cannot point standard output at /dev/null");
        return 1;
    }
    fd_buf report_buf(report_fd);
    std::ostream report(&report_buf);

    benchmark::Initialize(&argc, argv);
    std::string corpus_dir = VLOXMSG_BENCH_CORPUS;
    bool quick = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--quick")
            quick = true;
        else if (a.rfind("--corpus=", 0) == 0)
            corpus_dir = a.substr(9);
        else
            return usage();
    }

    std::vector<message> all;
    std::string err;
    if (!bench::load_corpus(corpus_dir, &all, &err)) {
        std::fprintf(stderr, "vloxmsg_bench: %s\n", err.c_str());
        return 1;
    }
    std::vector<message> corpus;
    for (message &m : all) {
        if (bench::registered(m.type))
            corpus.push_back(std::move(m));
        else
            report << "skipped (type " << m.type << " not registered): " << m.name << "\n";
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "vloxmsg_bench: no message of a registered type in %s\n",
                     corpus_dir.c_str());
        return 1;
    }

    // Every case must succeed; the first call of each also warms up (the
    // stdout buffer, lazy binding) before the heap is watched.
    std::vector<row> rows;
    bool failed = false;
    for (const message &m : corpus) {
        row r{&m, {-1, -1, -1}, {}};
        for (size_t i = 0; i < 3; i++) {
            if (!bench::run(bench::all_modes[i], m)) {
                std::fprintf(stderr, "vloxmsg_bench: %s fails on %s\n",
                             bench::mode_name(bench::all_modes[i]), m.name.c_str());
                failed = true;
            }
            r.h[i] = measure_heap(bench::all_modes[i], m);
        }
        rows.push_back(r);
    }
    if (failed)
        return 1;

    for (const row &r : rows) {
        for (size_t i = 0; i < 3; i++) {
            mode md = bench::all_modes[i];
            const message *m = r.msg;
            std::string name = std::string(bench::mode_name(md)) + "/" + m->name;
            const bench::heap_stats h = r.h[i].stats;
            auto *b =
                benchmark::RegisterBenchmark(name.c_str(), [md, m, h](benchmark::State &state) {
                    for (auto _ : state) {
                        bool ok = bench::run(md, *m);
                        benchmark::DoNotOptimize(ok);
                    }
                    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                            static_cast<int64_t>(m->text.size()));
                    state.counters["peak/size"] =
                        static_cast<double>(h.peak) / static_cast<double>(m->text.size());
                    state.counters["allocs"] = static_cast<double>(h.allocations);
                });
            b->Unit(m->text.size() < 20000 ? benchmark::kNanosecond : benchmark::kMicrosecond);
            if (quick)
                b->Iterations(1);
        }
    }

    recording_reporter reporter;
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::vector<row> measured;
    for (row r : rows) {
        bool all_ran = true;
        for (size_t i = 0; i < 3; i++) {
            r.t[i] = reporter.seconds(std::string(bench::mode_name(bench::all_modes[i])) + "/" +
                                      r.msg->name);
            all_ran = all_ran && r.t[i] > 0;
        }
        if (all_ran)
            measured.push_back(r);
    }
    if (!measured.empty())
        print_summary(report, measured, quick);
    report.flush();
    return 0;
}
