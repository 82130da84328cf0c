// JSON conformance of the entry point: for every text of tests/conformance/
// and every registered message type (and an unknown one), the call prints
// the parse error line and returns -3 exactly when YAJL's own event parser,
// configured as the library configures it (comments allowed, string
// validation off), rejects the text up to its first NUL.
//
// File names: y_*.json must be accepted, n_*.json rejected, i_*.json either.
#include "support.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>
#include <yajl/yajl_parse.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char parse_error_line[] = "[vlox_parse_json_msg] yajl parse error: ";

std::string read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> corpus() {
    std::vector<std::string> names;
    if (DIR *d = opendir(VLOXMSG_CONFORMANCE_DIR)) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 7 && name.compare(name.size() - 5, 5, ".json") == 0)
                names.push_back(name.substr(0, name.size() - 5));
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct verdict {
    bool accepted;
    std::string error; // verbose error text when rejected
};

// The oracle: YAJL's event parser without callbacks, on the text up to its
// first NUL, with the library's two options.
verdict yajl_verdict(const std::string &text) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.c_str());
    size_t len = std::strlen(text.c_str());
    yajl_handle h = yajl_alloc(nullptr, nullptr, nullptr);
    yajl_config(h, yajl_allow_comments, 1);
    yajl_config(h, yajl_dont_validate_strings, 1);
    yajl_status st = yajl_parse(h, bytes, len);
    if (st == yajl_status_ok)
        st = yajl_complete_parse(h);
    verdict v{st == yajl_status_ok, {}};
    if (!v.accepted) {
        unsigned char *err = yajl_get_error(h, 1, bytes, len);
        v.error = reinterpret_cast<const char *>(err);
        yajl_free_error(h, err);
    }
    yajl_free(h);
    return v;
}

// Every registered type, and one that has no row.
std::vector<int32_t> types() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < callback_cnt; i++)
        out.push_back(callbacks[i].type);
    out.push_back(vtest::unknown_type());
    return out;
}

// What the library prints for a text that YAJL rejects: the error text cut
// to the size of its buffer.
std::string parse_error_report(const verdict &v) {
    std::string error = v.error.substr(0, 1023);
    return std::string(parse_error_line) + (error.empty() ? "unknown error" : " " + error) + "\n";
}

struct outcome {
    int32_t rc;
    std::string out;
};

outcome run(const std::string &text, int32_t type) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int32_t rc = vlox_parse_json_msg(text.c_str(), &msg, type);
    std::string out = testing::internal::GetCapturedStdout();
    if (rc == 0)
        vlox_delete_json_msg(msg);
    return {rc, out};
}

class Conformance : public testing::TestWithParam<std::string> {};

TEST_P(Conformance, ParseErrorExactlyWhenYajlRejects) {
    const std::string &name = GetParam();
    std::string text = read_all(std::string(VLOXMSG_CONFORMANCE_DIR) + "/" + name + ".json");
    verdict v = yajl_verdict(text);
    if (name[0] == 'y') {
        EXPECT_TRUE(v.accepted) << name << " is rejected by YAJL: " << v.error;
    } else if (name[0] == 'n') {
        EXPECT_FALSE(v.accepted) << name << " is accepted by YAJL";
    }

    std::string expected = parse_error_report(v);

    for (int32_t type : types()) {
        vlox_json_msg *msg = nullptr;
        testing::internal::CaptureStdout();
        int32_t rc = vlox_parse_json_msg(text.c_str(), &msg, type);
        std::string out = testing::internal::GetCapturedStdout();
        if (rc == 0) {
            ASSERT_NE(msg, nullptr);
            EXPECT_EQ(msg->msg_type, type);
            vlox_delete_json_msg(msg);
        }
        if (v.accepted) {
            EXPECT_EQ(out.find(parse_error_line), std::string::npos)
                << name << ", type " << type << ":\n"
                << out;
        } else {
            EXPECT_EQ(rc, -3) << name << ", type " << type;
            EXPECT_EQ(out, expected) << name << ", type " << type;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Conformance, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<std::string> &p) { return p.param; });

// The endings after a message that decide how its text ends: the blanks
// YAJL knows, comments, a second value, garbage, a NUL, extra closing
// brackets, and an unterminated string or comment holding a closing
// bracket before each blank ending.
std::vector<std::string> endings() {
    const std::string blanks[] = {"", " ", "\n", "\r", "\t", "\v", "\f", "\r\n", " \t\n\v\f\r"};
    std::vector<std::string> out;
    for (const std::string &b : blanks)
        out.push_back(b);
    const char *tails[] = {"/* c */", "/* } */\n", "// c", "// c\n", "// }", "// ]\n", "/*",
                           "/* }",    "/* ]",      "//",   "/",      " {}",  "[]",     " 1",
                           "1",       "\"x\"",     "null", "x",      ",",    ":",      "}",
                           "]",       " }",        "]]",   "}\n"};
    for (const char *t : tails) {
        out.push_back(t);
        out.push_back(std::string(t) + "\n");
    }
    // A NUL ends the text, whatever follows it.
    out.push_back(std::string("\0", 1));
    out.push_back(std::string(" \0 x", 4));
    out.push_back(std::string("\0\"}\n", 4));
    const char *open[] = {"\"}", " \"}", "\"]", " \"]", "\"a}", "/*}", "/* ]", "\"\\}", "\"\\\"]"};
    for (const char *o : open) {
        for (const std::string &b : blanks)
            out.push_back(o + b);
    }
    return out;
}

// Checks one text under one type against YAJL's full parse: rejected with
// YAJL's error text byte for byte, or accepted; an accepted text that only
// adds an ending to a sample gives that sample's own output.
void expect_yajl_verdict(const std::string &text, int32_t type, const std::string *same_as,
                         const std::string &what) {
    verdict v = yajl_verdict(text);
    outcome o = run(text, type);
    if (v.accepted) {
        EXPECT_EQ(o.out.find(parse_error_line), std::string::npos) << what << "\n" << o.out;
        EXPECT_NE(o.rc, -3) << what;
        if (same_as) {
            EXPECT_EQ(o.out, *same_as) << what;
        }
    } else {
        EXPECT_EQ(o.rc, -3) << what;
        EXPECT_EQ(o.out, parse_error_report(v)) << what;
    }
}

std::string shown(const std::string &s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Every sample under its own type and an unknown one, with every ending.
TEST(EndOfText, EverySampleWithEveryEnding) {
    const std::vector<std::string> samples = vtest::list_files(VLOXMSG_EXAMPLES_DIR, ".json");
    ASSERT_EQ(samples.size(), static_cast<size_t>(callback_cnt));
    const std::vector<std::string> ends = endings();
    for (const std::string &path : samples) {
        std::string sample = vtest::read_file(path);
        // The sample as its own service sends it, without a final newline.
        while (!sample.empty() && std::strchr(" \n\r\t", sample.back()))
            sample.pop_back();
        for (int32_t type :
             {static_cast<int32_t>(vtest::type_of_file(path)), vtest::unknown_type()}) {
            const std::string plain = run(sample, type).out;
            for (const std::string &end : ends)
                expect_yajl_verdict(sample + end, type, &plain,
                                    path + " + \"" + shown(end) + "\", type " +
                                        std::to_string(type));
        }
    }
}

// Every truncation of a few samples (the shortest message of each kind of
// root member and one with escapes), bare and followed by an unterminated
// string holding a bracket and a blank.
TEST(EndOfText, EveryTruncation) {
    const char *names[] = {"6001_weather_city.json", "2_t7q_news.json", "17_xm_play_progress.json",
                           "22_baidu_play_cb.json"};
    for (const char *name : names) {
        const std::string path = std::string(VLOXMSG_EXAMPLES_DIR) + "/" + name;
        const std::string sample = vtest::read_file(path);
        ASSERT_FALSE(sample.empty()) << path;
        const int32_t type = vtest::type_of_file(path);
        for (size_t n = 0; n <= sample.size(); n++) {
            for (const char *end : {"", "\"}\t", "\"]\n"}) {
                const std::string text = sample.substr(0, n) + end;
                expect_yajl_verdict(text, type, nullptr,
                                    std::string(name) + " cut at " + std::to_string(n) + " + \"" +
                                        shown(end) + "\"");
            }
        }
    }
}

// YAJL holds at most three heap blocks at once: its state stack (past 256
// levels of nesting), the buffer it decodes strings with escapes into
// (past 2 KB) and its lexer's buffer (for a text it lexes past the end of).
// The library tracks up to 16 and takes one more for an exhausted heap:
// all three at once parse as YAJL parses them.
TEST(EndOfText, AllOfYajlsHeapBlocksAtOnce) {
    const std::string deep = std::string(300, '[') + "1" + std::string(300, ']');
    std::string escaped;
    for (int i = 0; i < 1000; i++)
        escaped += "\\n\\u00e9";
    const std::string head =
        "{\"Result\":[{\"id\":\"" + escaped + "\",\"deep\":" + deep + "}],\"n\":";
    for (const char *end : {"1} // c", "1}\v", "1}\n", "1 ", "", "\"}\t", "1} x"})
        expect_yajl_verdict(head + end, 6001, nullptr,
                            std::string("ending \"") + shown(end) + "\"");
}

TEST(ConformanceCorpus, HasEveryKind) {
    std::vector<std::string> names = corpus();
    size_t y = 0, n = 0, i = 0;
    for (const std::string &name : names) {
        y += name.rfind("y_", 0) == 0;
        n += name.rfind("n_", 0) == 0;
        i += name.rfind("i_", 0) == 0;
    }
    EXPECT_EQ(y + n + i, names.size()) << "a file named neither y_, n_ nor i_";
    EXPECT_GE(y, 20u);
    EXPECT_GE(n, 30u);
    EXPECT_GE(i, 5u);
}

} // namespace
