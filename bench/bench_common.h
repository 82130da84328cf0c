// What the benchmark program and the instruction-count driver share: the
// corpus, the three ways of handling one message, and standard output sent
// to /dev/null.
#ifndef VLOXMSG_BENCH_COMMON_H
#define VLOXMSG_BENCH_COMMON_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One message of the corpus: a file named TYPE_anything.json.
struct message {
    std::string name; // file name without ".json"
    int32_t type;
    std::string text;
};

// The three ways of handling one message.
enum class mode {
    vloxmsg,    // vlox_parse_json_msg (dump included) + vlox_delete_json_msg
    yajl_floor, // YAJL's event parse with callbacks that do nothing
    yajl_tree,  // yajl_tree_parse + yajl_tree_free
};
constexpr mode all_modes[] = {mode::vloxmsg, mode::yajl_floor, mode::yajl_tree};
const char *mode_name(mode m);
bool parse_mode(const std::string &s, mode *m);

// Handles the message once; true when the call succeeded (result 0, a
// complete parse, a tree).
bool run(mode m, const message &msg);

// Reads one message file; the type is the number before the first '_'.
bool load_message(const std::string &path, message *out, std::string *err);
// Reads every *.json file of `dir`, sorted by size, then name.
bool load_corpus(const std::string &dir, std::vector<message> *out, std::string *err);
// Whether the library has a dispatch row for the type.
bool registered(int32_t type);

// Points file descriptor 1 at /dev/null and returns a duplicate of what it
// was (-1 on failure). Call before anything is written to stdout.
int stdout_to_null();

} // namespace bench

#endif
