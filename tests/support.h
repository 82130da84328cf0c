// Helpers shared by the test programs.
#ifndef VLOXMSG_TEST_SUPPORT_H
#define VLOXMSG_TEST_SUPPORT_H

#include "messages.h"
#include "vloxmsg.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vtest {

// Whether a row of the message list has the type number `type`.
constexpr bool is_registered(int32_t type) {
#define VTEST_TYPE(number, ...) number,
    constexpr int32_t types[] = {VLOX_MESSAGES(VTEST_TYPE)};
#undef VTEST_TYPE
    for (int32_t t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// The smallest positive type number that no row of the message list has.
constexpr int32_t unknown_type() {
    int32_t t = 1;
    while (is_registered(t))
        t++;
    return t;
}

// Whole content of a file; empty when it cannot be read.
std::string read_file(const std::string &path);

// Files of a directory ending in `suffix`, sorted by name.
std::vector<std::string> list_files(const std::string &dir, const std::string &suffix);

// Message type number that a case file name starts with ("6002_x.json").
int type_of_file(const std::string &path);

// Replaces the source line numbers in "[func][123]" reports by "[func][N]".
std::string normalize_lines(const std::string &out);

// Parses a message that must succeed (a failed expectation otherwise) and
// returns its envelope, null on failure; what the call printed goes to
// `out` when given.
vlox_json_msg *parse_ok(const std::string &json, int type, std::string *out = nullptr);

// What a call prints, followed by "result: N".
std::string run_case(const char *json, int type);
inline std::string run_case(const std::string &json, int type) {
    return run_case(json.c_str(), type);
}

// Standard output (file descriptor 1) goes to a temporary file while this
// lives; finish() restores it and returns what was written meanwhile.
class stdout_to_file {
  public:
    stdout_to_file();
    stdout_to_file(const stdout_to_file &) = delete;
    stdout_to_file &operator=(const stdout_to_file &) = delete;
    ~stdout_to_file() { finish(); }
    bool ok() const { return file_ && saved_ >= 0; }
    std::string finish();

  private:
    std::FILE *file_ = nullptr;
    int saved_ = -1;
};

} // namespace vtest

#endif
