// Helpers shared by the test programs.
#ifndef VLOXMSG_TEST_SUPPORT_H
#define VLOXMSG_TEST_SUPPORT_H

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

// What a call prints, followed by "result: N".
std::string run_case(const std::string &json, int type);

} // namespace vtest

#endif
