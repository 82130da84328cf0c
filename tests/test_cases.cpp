// Whole-output comparisons: every case file NAME.json (named TYPE_what.json)
// beside NAME.out, the exact printed lines followed by "result: N"; every
// sample message of examples/ against its expected output in
// examples_expected/. Source line numbers are normalised to [N].
#include "support.h"

#include <gtest/gtest.h>

namespace {

struct golden {
    std::string json_path;
    std::string out_path;
};

std::vector<golden> collect(const std::string &json_dir, const std::string &out_dir) {
    std::vector<golden> cases;
    for (const std::string &json : vtest::list_files(json_dir, ".json")) {
        std::string base = json.substr(json.find_last_of('/') + 1);
        base.resize(base.size() - 5);
        cases.push_back({json, out_dir + "/" + base + ".out"});
    }
    return cases;
}

void check(const golden &g) {
    std::string expected = vtest::read_file(g.out_path);
    ASSERT_FALSE(expected.empty()) << "missing expected output " << g.out_path;
    std::string json = vtest::read_file(g.json_path);
    EXPECT_EQ(vtest::run_case(json, vtest::type_of_file(g.json_path)), expected) << g.json_path;
}

TEST(Golden, Cases) {
    auto cases = collect(VLOXMSG_CASES_DIR, VLOXMSG_CASES_DIR);
    ASSERT_GT(cases.size(), 10u);
    for (const golden &g : cases)
        check(g);
}

TEST(Golden, Examples) {
    auto cases = collect(VLOXMSG_EXAMPLES_DIR, VLOXMSG_EXAMPLES_EXPECTED_DIR);
    ASSERT_GE(cases.size(), 2u);
    for (const golden &g : cases) {
        check(g);
        // A sample message is a successful parse.
        EXPECT_NE(vtest::read_file(g.out_path).find("result: 0\n"), std::string::npos)
            << g.json_path;
    }
}

} // namespace
