// The corpus and the three ways of handling a message: see bench_common.h.
#include "bench_common.h"

#include "vloxmsg_internal.h"

#include <yajl/yajl_parse.h>
#include <yajl/yajl_tree.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

// YAJL cancels a parse when a callback returns 0, so these stubs return 1 and the whole text is
// read.
int ignore0(void *) {
    return 1;
}
int ignore_bool(void *, int) {
    return 1;
}
int ignore_text(void *, const char *, size_t) {
    return 1;
}
int ignore_string(void *, const unsigned char *, size_t) {
    return 1;
}

// The same callbacks as the library's tree builder (numbers as text), doing
// nothing.
const yajl_callbacks floor_callbacks = {
    ignore0,       // yajl_null
    ignore_bool,   // yajl_boolean
    nullptr,       // yajl_integer
    nullptr,       // yajl_double
    ignore_text,   // yajl_number
    ignore_string, // yajl_string
    ignore0,       // yajl_start_map
    ignore_string, // yajl_map_key
    ignore0,       // yajl_end_map
    ignore0,       // yajl_start_array
    ignore0,       // yajl_end_array
};

// m starts null and goes to the delete even after a failed parse, so one call covers both the
// parse and the release of its result.
bool run_vloxmsg(const message &msg) {
    vlox_json_msg *m = nullptr;
    int32_t rc = vlox_parse_json_msg(msg.text.c_str(), &m, msg.type);
    vlox_delete_json_msg(m);
    return rc == VLOX_OK;
}

bool run_yajl_floor(const message &msg) {
    yajl_handle h = yajl_alloc(&floor_callbacks, nullptr, nullptr);
    if (!h)
        return false;
    yajl_config(h, yajl_allow_comments, 1);
    yajl_config(h, yajl_dont_validate_strings, 1);
    yajl_status st =
        yajl_parse(h, reinterpret_cast<const unsigned char *>(msg.text.data()), msg.text.size());
    // yajl_parse also accepts a text that stops in the middle, since more input could follow;
    // yajl_complete_parse is what reports a premature end.
    if (st == yajl_status_ok)
        st = yajl_complete_parse(h);
    yajl_free(h);
    return st == yajl_status_ok;
}

bool run_yajl_tree(const message &msg) {
    char err[128];
    yajl_val v = yajl_tree_parse(msg.text.c_str(), err, sizeof err);
    yajl_tree_free(v);
    return v != nullptr;
}

} // namespace

const char *mode_name(mode m) {
    switch (m) {
    case mode::vloxmsg:
        return "vloxmsg";
    case mode::yajl_floor:
        return "yajl_floor";
    case mode::yajl_tree:
        return "yajl_tree";
    }
    return "?";
}

// Compares with mode_name for the entries of all_modes, so the accepted spellings are the printed
// ones. *m is left untouched when nothing matches.
bool parse_mode(const std::string &s, mode *m) {
    for (mode x : all_modes) {
        if (s == mode_name(x)) {
            *m = x;
            return true;
        }
    }
    return false;
}

bool run(mode m, const message &msg) {
    switch (m) {
    case mode::vloxmsg:
        return run_vloxmsg(msg);
    case mode::yajl_floor:
        return run_yajl_floor(msg);
    case mode::yajl_tree:
        return run_yajl_tree(msg);
    }
    return false;
}

bool load_message(const std::string &path, message *out, std::string *err) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    // A path ending in 6002_x.json leaves 6002_x and the type 6002.
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0)
        base.resize(base.size() - 5);
    char *end = nullptr;
    long type = std::strtol(base.c_str(), &end, 10);
    // Both tests are needed: the first catches a name without leading digits, the second one such
    // as 12abc, where no '_' follows the number.
    if (end == base.c_str() || *end != '_') {
        *err = path + ": the name does not start with TYPE_";
        return false;
    }
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *err = path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before fclose.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        *err = path + ": read error";
        return false;
    }
    // run_vloxmsg and run_yajl_tree pass c_str() without a length, while run_yajl_floor passes the
    // size. With a NUL inside, the cases would handle different amounts of text.
    if (text.find('\0') != std::string::npos) {
        *err = path + ": holds a NUL byte";
        return false;
    }
    *out = message{base, static_cast<int32_t>(type), std::move(text)};
    return true;
}

bool load_corpus(const std::string &dir, std::vector<message> *out, std::string *err) {
    DIR *d = opendir(dir.c_str());
    if (!d) {
        *err = dir + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> names;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            names.push_back(name);
    }
    closedir(d);
    out->clear();
    for (const std::string &name : names) {
        message m;
        if (!load_message(dir + "/" + name, &m, err))
            return false;
        out->push_back(std::move(m));
    }
    // readdir promises no order, so size decides and the name settles ties, which keeps the list
    // alike from run to run.
    std::sort(out->begin(), out->end(), [](const message &a, const message &b) {
        return a.text.size() != b.text.size() ? a.text.size() < b.text.size() : a.name < b.name;
    });
    if (out->empty()) {
        *err = dir + ": no *.json files";
        return false;
    }
    return true;
}

bool registered(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return true;
    }
    return false;
}

int stdout_to_null() {
    // Text still buffered must leave through the old descriptor before dup2 redirects it. The dup
    // comes before dup2 too, or the old target would be lost; the caller owns the returned
    // descriptor.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null_fd = open("/dev/null", O_WRONLY);
    if (saved < 0 || null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) {
        if (saved >= 0)
            close(saved);
        if (null_fd >= 0)
            close(null_fd);
        return -1;
    }
    close(null_fd);
    return saved;
}

} // namespace bench
