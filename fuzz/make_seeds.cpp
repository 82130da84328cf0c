// Writes the fuzzer's seed corpus: every input file named TYPE_anything.json
// prefixed with the byte that selects the row of TYPE in the dispatch table
// (files of a type without a row are skipped), every other .json file (the
// conformance texts) once for each row, and "{}" and "[]" for every row, so
// that each registered type starts with seeds of its own. The files of a
// directory given after --raw are already in the fuzzer's format (type byte,
// then text) and are copied unchanged (all but *.md).
//
//   vloxmsg_fuzz_seeds OUT_DIR IN_DIR... [--raw DIR]
#include "vloxmsg_internal.h"

#include <dirent.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int written = 0;

bool write_seed(const std::string &dir, int row, const std::string &name, const std::string &text) {
    std::string path = dir + "/" + std::to_string(callbacks[row].type) + "_" + name;
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(row));
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    ++written;
    return true;
}

int row_of(int type) {
    for (int i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return i;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || callback_cnt > 256) {
        std::fprintf(stderr, "usage: vloxmsg_fuzz_seeds OUT_DIR IN_DIR... [--raw DIR]\n");
        return 2;
    }
    std::string out = argv[1];
    bool ok = true;
    for (int row = 0; row < callback_cnt; row++) {
        ok = write_seed(out, row, "empty_object", "{}") && ok;
        ok = write_seed(out, row, "empty_array", "[]") && ok;
    }
    bool raw = false;
    for (int a = 2; a < argc; a++) {
        if (std::string(argv[a]) == "--raw") {
            raw = true;
            continue;
        }
        std::string dir = argv[a];
        DIR *d = opendir(dir.c_str());
        if (!d) {
            std::fprintf(stderr, "cannot read %s\n", dir.c_str());
            return 1;
        }
        std::vector<std::string> names;
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            bool md = name.size() > 3 && name.compare(name.size() - 3, 3, ".md") == 0;
            bool json = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
            if (raw ? name[0] != '.' && !md : json)
                names.push_back(name);
        }
        closedir(d);
        for (const std::string &name : names) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (raw) {
                std::ofstream copy(out + "/raw_" + name, std::ios::binary);
                copy << text.str();
                ok = static_cast<bool>(copy) && ok;
                ++written;
            } else if (std::isdigit(static_cast<unsigned char>(name[0]))) {
                int row = row_of(std::atoi(name.c_str()));
                if (row >= 0)
                    ok = write_seed(out, row, name, text.str()) && ok;
            } else {
                for (int row = 0; row < callback_cnt; row++)
                    ok = write_seed(out, row, name, text.str()) && ok;
            }
        }
    }
    std::printf("vloxmsg_fuzz_seeds: %d seeds for %d types in %s\n", written, callback_cnt,
                out.c_str());
    return ok ? 0 : 1;
}
