// Helpers shared by the test programs.
#ifndef VLOXMSG_TEST_SUPPORT_H
#define VLOXMSG_TEST_SUPPORT_H

#include "vloxmsg.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vtest {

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
std::string run_case(const std::string &json, int type);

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
