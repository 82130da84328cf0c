// Stress inputs, generated here: a 1,000,000-deep array and object, a 50 MB
// "Result" array (type 6001), 100,000 duplicate keys in one object, a 10 MB
// string, a number of 100,000 digits, a key and a string of more than 4 GiB
// (on 64-bit hosts; the text maps one small block over and over). Each call must end with its
// result, the right record, every heap byte back afterwards, and a peak heap within a fixed
// multiple of the input's size. The same values are also put, as a member the record does not read,
// into the sample message of every registered type, whose dump must not change (a tenth of the
// depth and of the string's length there).
//
// The heap is metered by heap_meter.cpp. Each case prints its time and peak
// heap (informational).
#include "heap_meter.h"
#include "support.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>
#include <yajl/yajl_tree.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Running one stress call
// ---------------------------------------------------------------------------

// Heap allowed at the peak of a call: a multiple of the input's size, plus a
// fixed slack for the runtime. Nesting costs the most: every byte of "[[[..."
// is a tree node of its own and an entry of the builder's stack.
constexpr long long peak_factor = 16;
constexpr long long deep_peak_factor = 64;
constexpr long long peak_slack = 8 << 20;

// Parses `text` (NUL-terminated) as `type`, hands the envelope (null on
// failure) to `check`, deletes it; checks the result, what the call printed
// (when `want_out` is given: the printed lines and "result: N", as
// vtest::run_case has them), that every byte allocated during the call is
// freed, and the peak heap.
void run(const char *name, std::string_view text, int32_t type, int32_t want_rc,
         const std::function<void(const vlox_json_msg *)> &check,
         const std::string *want_out = nullptr, long long factor = peak_factor) {
    EXPECT_TRUE(vtest::heap_meter_works());
    vlox_json_msg *msg = nullptr;
    // The line-number pattern is built on first use and kept: not a byte
    // of the call's.
    (void)vtest::normalize_lines("");
    long long before = vtest::heap_in_use();
    vtest::heap_peak_from_now();
    auto start = std::chrono::steady_clock::now();
    auto *capture = new vtest::stdout_to_file;
    int32_t rc = vlox_parse_json_msg(text.data(), &msg, type);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long long peak = vtest::heap_peak() - before;
    std::string printed = capture->finish();
    delete capture;

    EXPECT_EQ(rc, want_rc) << name;
    if (rc == 0 && msg) {
        EXPECT_EQ(msg->msg_type, type);
    }
    check(rc == 0 ? msg : nullptr);
    vlox_delete_json_msg(msg);
    if (want_out) {
        EXPECT_EQ(vtest::normalize_lines(printed) + "result: " + std::to_string(rc) + "\n",
                  *want_out)
            << name << ", type " << type;
    }
    std::string().swap(printed);
    EXPECT_EQ(vtest::heap_in_use(), before) << name << ": bytes left allocated";

    auto size = static_cast<long long>(text.size());
    EXPECT_LE(peak, factor * size + peak_slack)
        << name << ": peak heap " << peak << " bytes for " << size << " bytes of input";
    std::printf("stress %-20s type %5d: input %8.2f MB, peak heap %8.2f MB (%5.1fx), %6.3f s\n",
                name, type, size / 1048576.0, peak / 1048576.0,
                static_cast<double>(peak) / static_cast<double>(size), secs);
}

// ---------------------------------------------------------------------------
// Generated inputs
// ---------------------------------------------------------------------------

constexpr size_t deep = 1000000;
// Depth of the nested values put into every type's sample (its strings are
// 1 MB): the tree builder that holds them is the same for every type, and
// the parser's own stack grows in small steps (slow under a sanitizer's
// realloc and under valgrind).
constexpr size_t deep_per_type = 100000;

std::string repeat(const std::string &s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; i++)
        out += s;
    return out;
}

std::string deep_array(size_t depth = deep) {
    return std::string(depth, '[') + std::string(depth, ']');
}
std::string deep_object(size_t depth = deep) {
    return repeat("{\"a\":", depth) + "{}" + std::string(depth, '}');
}
std::string digits(size_t n) {
    std::string s(n, '0');
    for (size_t i = 0; i < n; i++)
        s[i] = static_cast<char>('1' + i % 9);
    return s;
}

// A 10 MB string with escapes (so the parser decodes it) and its decoded text.
struct big_string {
    std::string json, decoded;
    big_string() {
        const std::string piece = "weather \\\"report\\\" \\u8f66\\n";
        const std::string plain = "weather \"report\" \xe8\xbd\xa6\n";
        size_t n = (10u << 20) / piece.size();
        json = "\"" + repeat(piece, n) + "\"";
        decoded = repeat(plain, n);
    }
};

const weather_city &city(const vlox_json_msg *m) {
    return m->payload.weather_city;
}
const weather_info &info(const vlox_json_msg *m) {
    return m->payload.weather_info;
}

TEST(Stress, DeepArray) {
    run(
        "deep_array", "{\"Result\":[" + deep_array() + "]}", 6001, 0,
        [](const vlox_json_msg *m) {
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(city(m).Result_count, 1);
            EXPECT_EQ(city(m).Result[0].id, nullptr);
            EXPECT_EQ(city(m).Result[0].citys, nullptr);
        },
        nullptr, deep_peak_factor);
    run(
        "deep_array_root", deep_array(), 6001, -3, [](const vlox_json_msg *) {}, nullptr,
        deep_peak_factor);
}

TEST(Stress, DeepObject) {
    run(
        "deep_object", "{\"Result\":[{\"id\":\"deep\",\"citys\":" + deep_object() + "}]}", 6001, 0,
        [](const vlox_json_msg *m) {
            ASSERT_NE(m, nullptr);
            ASSERT_EQ(city(m).Result_count, 1);
            EXPECT_STREQ(city(m).Result[0].id, "deep");
            EXPECT_EQ(city(m).Result[0].citys_count, 0);
            EXPECT_EQ(city(m).Result[0].citys, nullptr);
        },
        nullptr, deep_peak_factor);
    run(
        "deep_object_root", deep_object(), 6002, -3, [](const vlox_json_msg *) {}, nullptr,
        deep_peak_factor);
}

TEST(Stress, FiftyMegabyteResultArray) {
    std::string text = "{\"Result\":[";
    int n = 0;
    while (text.size() < (50u << 20)) {
        std::string i = std::to_string(n++);
        text += "{\"id\":\"" + i + "\",\"prov_name\":\"province " + i + "\",\"prov_code\":\"P" + i +
                "\",\"citys\":[{\"id\":\"" + i + "\",\"city_name\":\"city\",\"city_code\":\"C" + i +
                "\"}]},";
    }
    text.back() = ']';
    text += "}";
    run("result_50mb", text, 6001, 0, [n](const vlox_json_msg *m) {
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(city(m).Result_count, n);
        int bad = 0;
        for (int k = 0; k < n; k++) {
            const weather_city_prov &p = city(m).Result[k];
            std::string i = std::to_string(k);
            bool ok = p.id && i == p.id && p.prov_code && "P" + i == p.prov_code &&
                      p.citys_count == 1 && p.citys && p.citys[0].city_code &&
                      "C" + i == p.citys[0].city_code;
            bad += !ok;
        }
        EXPECT_EQ(bad, 0) << "elements with wrong fields";
    });
}

TEST(Stress, HundredThousandDuplicateKeys) {
    std::string text = "{";
    for (int k = 0; k < 100000; k++)
        text += "\"sumnumber\":\"v" + std::to_string(k) + "\",";
    text += "\"result\":[{\"city_code\":\"c\"}]}";
    run("duplicate_keys", text, 6002, 0, [](const vlox_json_msg *m) {
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(info(m).sumnumber, "v0"); // the first member counts
        ASSERT_EQ(info(m).result_count, 1);
        EXPECT_STREQ(info(m).result[0].city_code, "c");
    });
}

TEST(Stress, TenMegabyteString) {
    big_string s;
    run("string_10mb", "{\"sumnumber\":" + s.json + ",\"result\":[]}", 6002, 0,
        [&s](const vlox_json_msg *m) {
            ASSERT_NE(m, nullptr);
            ASSERT_NE(info(m).sumnumber, nullptr);
            EXPECT_TRUE(info(m).sumnumber == s.decoded) << "string differs";
            EXPECT_EQ(info(m).result_count, 0);
            EXPECT_NE(info(m).result, nullptr);
        });
}

TEST(Stress, HundredThousandDigitNumber) {
    std::string text = "{\"sumnumber\":" + digits(100000) + ",\"result\":[{\"city_code\":-" +
                       digits(100000) + "}]}";
    run("number_100k_digits", text, 6002, 0, [](const vlox_json_msg *m) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(info(m).sumnumber, nullptr); // a number is absent for a text
        ASSERT_EQ(info(m).result_count, 1);
        EXPECT_EQ(info(m).result[0].city_code, nullptr);
    });
    // The tree saturates the value to the 64-bit range.
    for (const char *sign : {"", "-"}) {
        std::string arr = std::string("[") + sign + digits(100000) + "]";
        vlox::tree *t = nullptr;
        ASSERT_EQ(vlox::tree_parse(arr.data(), arr.size(), &t), vlox::tree_status::ok);
        const vlox::node *root = vlox::tree_root(t);
        ASSERT_EQ(root->kind, vlox::node_array);
        ASSERT_EQ(root->len, 1u);
        EXPECT_EQ(vlox::number_of(root->u.first), *sign ? INT64_MIN : INT64_MAX);
        vlox::tree_free(t);
    }
}

// ---------------------------------------------------------------------------
// Lengths past 32 bits
// ---------------------------------------------------------------------------

// `head`, `run_len` bytes 'x' (a multiple of 2 MB), `tail` and a NUL,
// without that much memory: the run is one 2 MB block mapped over and over,
// between a page that ends with `head` and one that starts with `tail`
// (each shorter than a page).
class huge_text {
  public:
    static constexpr size_t chunk = size_t{2} << 20;

    huge_text(const std::string &head, size_t run_len, const std::string &tail) {
        const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        int fd = memfd_create("vloxmsg_huge_text", 0);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(chunk)) != 0)
            return;
        void *x = mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (x != MAP_FAILED) {
            std::memset(x, 'x', chunk);
            munmap(x, chunk);
        }
        size_ = page + run_len + page;
        void *base =
            mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (x == MAP_FAILED || base == MAP_FAILED) {
            close(fd);
            return;
        }
        base_ = static_cast<char *>(base);
        bool mapped = map(base_, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1) &&
                      map(base_ + page + run_len, page, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1);
        for (size_t off = 0; mapped && off < run_len; off += chunk)
            mapped = map(base_ + page + off, chunk, PROT_READ, MAP_SHARED, fd);
        close(fd);
        if (!mapped)
            return;
        std::memcpy(base_ + page - head.size(), head.data(), head.size());
        std::memcpy(base_ + page + run_len, tail.c_str(), tail.size() + 1);
        text_ = std::string_view(base_ + page - head.size(), head.size() + run_len + tail.size());
    }
    huge_text(const huge_text &) = delete;
    huge_text &operator=(const huge_text &) = delete;
    ~huge_text() {
        if (base_)
            munmap(base_, size_);
    }
    // Empty when the mapping failed.
    std::string_view text() const { return text_; }

  private:
    static bool map(char *at, size_t len, int prot, int flags, int fd) {
        return mmap(at, len, prot, flags | MAP_FIXED, fd, 0) != MAP_FAILED;
    }
    char *base_ = nullptr;
    size_t size_ = 0;
    std::string_view text_;
};

TEST(Stress, LengthsPast32Bits) {
    if (sizeof(size_t) <= 4)
        GTEST_SKIP() << "lengths cannot pass 32 bits on this host";
#ifdef VLOXMSG_UNDER_VALGRIND
    GTEST_SKIP() << "4 GiB of text is too much to scan under valgrind";
#endif
    const size_t gib2 = size_t{1} << 31;
    struct {
        const char *name;
        const char *head;
        size_t run_len;
        const char *tail;
        int32_t type;
        int32_t rc;
        std::string out;
    } cases[] = {
        // The key "Result" and 2^32 more bytes is not "Result".
        {"key_4gib", "{\"Result", gib2 * 2, "\":[]}", 6001, VLOX_ERR_PARSE,
         "[parse_weather_city][N], data parse failed\nresult: -3\n"},
        // A string whose length does not fit a node ends the call as an
        // exhausted heap would; it is never shortened.
        {"string_4gib", "{\"sumnumber\":\"", gib2 * 2, "\",\"result\":[]}", 6002, VLOX_ERR_NOMEM,
         "[vlox_parse_json_msg] Out of memory.\nresult: -2\n"},
        // One that fits a node but not a text copy (2 GiB) is reported,
        // stays null, and the parse goes on.
        {"string_2gib", "{\"sumnumber\":\"", gib2, "\",\"result\":[]}", 6002, VLOX_OK,
         "[my_strcpy][N] Error, out of memory.\n"
         "===== dump_weather_info =====\nsumnumber (null)\n===== end =====\nresult: 0\n"},
    };
    for (const auto &c : cases) {
        huge_text text(c.head, c.run_len, c.tail);
        ASSERT_FALSE(text.text().empty()) << "cannot map the text of " << c.name;
        run(
            c.name, text.text(), c.type, c.rc, [](const vlox_json_msg *) {}, &c.out);
    }
}

// ---------------------------------------------------------------------------
// Every registered type
// ---------------------------------------------------------------------------

// The sample message of a row (examples/TYPE_*.json), with its lone dump and
// the keys of its root object.
struct sample {
    std::string text;
    std::string dump;
    std::vector<std::string> root_keys;
};

sample sample_of(int32_t type) {
    sample s;
    for (const std::string &path : vtest::list_files(VLOXMSG_EXAMPLES_DIR, ".json")) {
        if (vtest::type_of_file(path) == type) {
            s.text = vtest::read_file(path);
            break;
        }
    }
    if (s.text.empty())
        return s;
    s.dump = vtest::run_case(s.text, type);
    char err[256];
    yajl_val root = yajl_tree_parse(s.text.c_str(), err, sizeof err);
    if (YAJL_IS_OBJECT(root)) {
        for (size_t k = 0; k < root->u.object.len; k++)
            s.root_keys.push_back(root->u.object.keys[k]);
    }
    yajl_tree_free(root);
    return s;
}

// The sample with `member` put first into its root object.
std::string with_first_member(const std::string &text, const std::string &member) {
    size_t brace = text.find('{');
    return text.substr(0, brace + 1) + member + "," + text.substr(brace + 1);
}

// The sample with 100,000 more members after its own, cycling through its
// root keys with null values: the first member of a key counts, so nothing
// changes.
std::string with_duplicates(const sample &s) {
    size_t brace = s.text.find_last_of('}');
    std::string extra;
    for (size_t k = 0; k < 100000; k++)
        extra += ",\"" + s.root_keys[k % s.root_keys.size()] + "\":null";
    return s.text.substr(0, brace) + extra + s.text.substr(brace);
}

// One test per row of the dispatch table.
class EveryType : public testing::TestWithParam<int32_t> {};

TEST_P(EveryType, DumpUnchangedBesideStressValues) {
    const vlox::dispatch_row &row = callbacks[GetParam()];
    sample smp = sample_of(row.type);
    ASSERT_FALSE(smp.text.empty()) << "no sample message of type " << row.type;
    ASSERT_NE(smp.dump.find("result: 0\n"), std::string::npos) << smp.dump;
    ASSERT_FALSE(smp.root_keys.empty()) << "the sample's root is not an object with members";

    const std::string big = "\"" + std::string(1 << 20, 'x') + "\"";
    struct member {
        const char *name;
        std::string text;
        long long factor;
    };
    const member members[] = {
        {"deep_array_100k", "\"zz_stress\":" + deep_array(deep_per_type), deep_peak_factor},
        {"deep_object_100k", "\"zz_stress\":" + deep_object(deep_per_type), deep_peak_factor},
        {"string_1mb", "\"zz_stress\":" + big, peak_factor},
        {"number_100k_digits", "\"zz_stress\":-" + digits(100000), peak_factor},
    };
    for (const member &m : members) {
        run(
            m.name, with_first_member(smp.text, m.text), row.type, 0, [](const vlox_json_msg *) {},
            &smp.dump, m.factor);
    }
    run(
        "duplicate_keys", with_duplicates(smp), row.type, 0, [](const vlox_json_msg *) {},
        &smp.dump);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryType, testing::Range(0, callback_cnt),
                         [](const testing::TestParamInfo<int32_t> &p) {
                             return std::string(callbacks[p.param].name);
                         });

} // namespace
