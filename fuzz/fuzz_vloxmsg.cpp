// libFuzzer target: the first byte of the input picks a row of the dispatch
// table (its index modulo the row count), the rest is the JSON text, passed
// NUL-terminated to the entry point. Every registered type is reachable, and
// a type added to the table is fuzzed without a change here.
//
// Beyond the sanitizers' own reports, a call must keep the entry point's
// contract: a result in {0, -1, -2, -3}, the out-pointer untouched on
// failure, and on success an envelope of the type asked for.
//
// In a build with the command-line tool, the same text also goes through
// the tool's check (vloxmsg --check): its JSON reader must read every text
// that the library's tree takes for JSON, as the tree holds it, and the
// check of it must end.
#include "vloxmsg_internal.h"

#ifdef VLOXMSG_FUZZ_CHECK
#include "contract.h"
#endif

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Dumps and failure lines go to /dev/null; the fuzzer reports on stderr.
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull < 0 || dup2(devnull, STDOUT_FILENO) < 0)
        std::abort();
    close(devnull);
    return 0;
}

#ifdef VLOXMSG_FUZZ_CHECK

namespace {

[[noreturn]] void differs(const char *what) {
    std::fprintf(stderr, "the tool's reader and the library's tree differ: %s\n", what);
    std::abort();
}

// The reader's value against the tree's node, without recursion: the two
// are walked side by side through the reader's parent links and a stack of
// the nodes' containers.
void expect_same(const vlox_tool::json_value *root, const vlox::node *node_root) {
    std::vector<const vlox::node *> up;
    const vlox_tool::json_value *v = root;
    const vlox::node *n = node_root;
    for (;;) {
        if (static_cast<int>(v->kind) + 1 != static_cast<int>(n->kind))
            differs("a value of another kind");
        if (v->parent && v->parent->kind == vlox_tool::json_kind::object &&
            (v->key_len != n->key_len || std::memcmp(v->key, n->key, v->key_len) != 0))
            differs("a key");
        bool plain;
        if (n->kind == vlox::node_string &&
            (v->len != n->len || std::memcmp(v->text, n->u.str, v->len) != 0))
            differs("a text");
        if (n->kind == vlox::node_number &&
            vlox_tool::number_value(v->text, v->len, &plain) != vlox::number_of(n))
            differs("a number");
        const bool container = n->kind == vlox::node_object || n->kind == vlox::node_array;
        if (container && v->len != n->len)
            differs("the length of a container");
        if (container && n->u.first) {
            up.push_back(n);
            v = v->first;
            n = n->u.first;
            continue;
        }
        // The next sibling, climbing as far as needed.
        while (!up.empty() && !n->next) {
            n = up.back();
            up.pop_back();
            v = v->parent;
        }
        if (up.empty())
            return;
        n = n->next;
        v = v->next;
    }
}

void check_with_the_tool(int32_t type, const char *text) {
    vlox::tree *t = nullptr;
    vlox::tree_status st = vlox::tree_parse(text, std::strlen(text), &t);
    if (st != vlox::tree_status::ok) {
        if (st == vlox::tree_status::syntax)
            vlox::tree_free(t);
        return;
    }
    char reason[200] = "";
    vlox_tool::json_doc *doc = vlox_tool::json_read(text, reason, sizeof reason);
    if (!doc) {
        std::fprintf(stderr, "the tool's reader cannot read JSON of the library: %s\n", reason);
        std::abort();
    }
    expect_same(vlox_tool::json_root(doc), vlox::tree_root(t));
    vlox::tree_free(t);
    if (const vlox_tool::row *r = vlox_tool::find_row(type)) {
        vlox_tool::finding_list list;
        (void)vlox_tool::check_message(list, *r, vlox_tool::json_root(doc), {});
    }
    vlox_tool::json_free(doc);
}

} // namespace

#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || callback_cnt <= 0)
        return 0;
    const vlox::dispatch_row &row = callbacks[data[0] % static_cast<unsigned>(callback_cnt)];

    // An exact-size copy, so that a read past the terminating NUL is caught.
    size_t len = size - 1;
    char *text = static_cast<char *>(std::malloc(len + 1));
    if (!text)
        return 0;
    std::memcpy(text, data + 1, len);
    text[len] = '\0';

    static char sentinel;
    vlox_json_msg *const untouched = reinterpret_cast<vlox_json_msg *>(&sentinel);
    vlox_json_msg *msg = untouched;
    int32_t rc = vlox_parse_json_msg(text, &msg, row.type);
    std::fflush(stdout);
#ifdef VLOXMSG_FUZZ_CHECK
    check_with_the_tool(row.type, text);
#endif
    std::free(text);

    if (rc != 0 && rc != -1 && rc != -2 && rc != -3) {
        std::fprintf(stderr, "type %d: result %d outside {0,-1,-2,-3}\n", row.type, rc);
        std::abort();
    }
    if (rc != 0) {
        if (msg != untouched) {
            std::fprintf(stderr, "type %d: out-pointer changed on result %d\n", row.type, rc);
            std::abort();
        }
        return 0;
    }
    if (msg == untouched || msg == nullptr || msg->msg_type != row.type) {
        std::fprintf(stderr, "type %d: success without an envelope of that type\n", row.type);
        std::abort();
    }
    vlox_delete_json_msg(msg);
    return 0;
}
