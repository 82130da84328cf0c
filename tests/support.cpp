/*
 * Backs the tests with file access and output capture. Files are read whole and listed in a stable
 * order, and the type number comes from the file's name. The parse helpers wrap the library call
 * in Google Test's stdout capture, so callers can compare printed text, while the class redirects
 * descriptor 1 itself.
 */
#include "support.h"

#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace vtest {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> list_files(const std::string &dir, const std::string &suffix) {
    std::vector<std::string> out;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            // The strict comparison skips a file named just ".json" and keeps the subtraction from
            // wrapping on names shorter than the suffix.
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int type_of_file(const std::string &path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    return std::atoi(base.c_str());
}

std::string normalize_lines(const std::string &out) {
    static const std::regex line_no(R"(\]\[[0-9]+\])");
    return std::regex_replace(out, line_no, "][N]");
}

vlox_json_msg *parse_ok(const std::string &json, int type, std::string *out) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int rc = vlox_parse_json_msg(json.c_str(), &msg, type);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out)
        *out = printed;
    EXPECT_EQ(rc, 0) << printed;
    return msg;
}

std::string run_case(const char *json, int type) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int rc = vlox_parse_json_msg(json, &msg, type);
    std::string out = testing::internal::GetCapturedStdout();
    vlox_delete_json_msg(msg);
    return normalize_lines(out) + "result: " + std::to_string(rc) + "\n";
}

stdout_to_file::stdout_to_file() {
    // Text buffered earlier must reach the old output, or it would end up in the file.
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(1);
    if (file_ && saved_ >= 0)
        dup2(fileno(file_), 1);
}

std::string stdout_to_file::finish() {
    std::string out;
    if (!ok())
        return out;
    // Buffered text has to reach the file before descriptor 1 is switched back.
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    // Makes ok() false, so the destructor's finish() returns at once after an explicit call.
    saved_ = -1;
    std::rewind(file_);
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, file_)) > 0)
        out.append(buf, got);
    std::fclose(file_);
    file_ = nullptr;
    return out;
}

} // namespace vtest
