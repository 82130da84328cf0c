// JSON conformance of the entry point: for every text of tests/conformance/
// and every registered message type (and an unknown one), the call prints
// the parse error line and returns -3 exactly when YAJL's own event parser,
// configured as the library configures it (comments allowed, string
// validation off), rejects the text up to its first NUL.
//
// File names: y_*.json must be accepted, n_*.json rejected, i_*.json either.
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>
#include <yajl/yajl_parse.h>

#include <dirent.h>

#include <algorithm>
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
    out.push_back(31);
    return out;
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

    // What the library prints for a rejected text: the error text cut to
    // the size of its buffer.
    std::string error = v.error.substr(0, 1023);
    std::string expected =
        std::string(parse_error_line) + (error.empty() ? "unknown error" : " " + error) + "\n";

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
