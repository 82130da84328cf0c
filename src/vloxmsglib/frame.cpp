// The message frame: the envelope, the dispatch table and the two exported
// entry points.
#include "audio_records.h"
#include "messages.h"
#include "music_records.h"
#include "portal_records.h"
#include "vehicle_records.h"
#include "vloxmsg_internal.h"

#include <cstddef>
#include <cstring>

// One row per registered message type, in the order of messages.h, which is
// the search order.
#define ROW(type, family, prefix, name, what)                                                      \
    {type,                                                                                         \
     prefix##parse_##name,                                                                         \
     prefix##free_##name,                                                                          \
     prefix##dump_##name,                                                                          \
     #prefix #name,                                                                                \
     #family,                                                                                      \
     &vlox::family::prefix##name##_desc,                                                           \
     #prefix "parse_" #name},
const vlox_callback callbacks[] = {VLOX_MESSAGES(ROW)};
#undef ROW

const int32_t callback_cnt = static_cast<int32_t>(sizeof callbacks / sizeof callbacks[0]);

namespace {

const vlox_callback *find_row(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return &callbacks[i];
    }
    return nullptr;
}

} // namespace

int32_t vlox_alloc_msg(vlox_json_msg **msg) noexcept {
    auto *m = static_cast<vlox_json_msg *>(__zalloc(sizeof(vlox_json_msg)));
    if (!m) {
        vlox::report(__func__, " Out of memory.");
        return VLOX_ERR_NOMEM;
    }
    *msg = m;
    return VLOX_OK;
}

int32_t vlox_clear_msg(vlox_json_msg *msg) noexcept {
    const vlox_callback *row = find_row(msg->msg_type);
    if (!row)
        return VLOX_ERR_NO_TYPE;
    row->free(msg);
    return VLOX_OK;
}

namespace {

// "[vlox_parse_json_msg] yajl parse error: ", then " " and the parser's
// error text, or "unknown error", then a newline: one report.
void report_parse_error(const char *func, std::string_view err) {
    vlox::dump_writer w(stdout);
    w.put("[");
    w.put(func);
    w.put("] yajl parse error: ");
    if (err.empty()) {
        w.put("unknown error");
    } else {
        w.put(" ");
        w.put(err);
    }
    w.put("\n");
}

// The report and result of a block that the message's parse could not
// have: its family's, under the name of the row's parse operation.
int32_t report_block_failure(const vlox_callback *row, int line) {
    if (std::strcmp(row->family, "vehicle") == 0)
        return vlox::report_malloc_failed(row->parse_name, line);
    return vlox::report_error(row->parse_name, line);
}

} // namespace

extern "C" VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg,
                                                int32_t msg_type) {
    if (!json || !msg) {
        vlox::report(__func__, " BUG, invalid params");
        return VLOX_ERR_PARAMS;
    }

    vlox_json_msg *m = nullptr;
    if (vlox_alloc_msg(&m) != VLOX_OK)
        return VLOX_ERR_NOMEM;

    vlox::tree *t = nullptr;
    switch (vlox::tree_parse(json, std::strlen(json), &t)) {
    case vlox::tree_status::ok:
        break;
    case vlox::tree_status::no_memory:
        vlox::report(__func__, " Out of memory.");
        vlox_delete_json_msg(m);
        return VLOX_ERR_NOMEM;
    case vlox::tree_status::syntax:
        report_parse_error(__func__, vlox::tree_error(t));
        vlox::tree_free(t);
        vlox_delete_json_msg(m);
        return VLOX_ERR_PARSE;
    }

    m->msg_type = msg_type;
    const vlox_callback *row = find_row(msg_type);
    int32_t rc = row ? row->parse(vlox::tree_root(t), m) : VLOX_ERR_NO_TYPE;
    // The record's large element blocks get their heap blocks now that all
    // its texts are copied (helpers.cpp says why); one that cannot ends the
    // parse as a block its parse could not allocate does. Before the tree
    // goes: the blocks then lie beyond the tree's memory, which stays free
    // for the next message rather than being merged into the top of the
    // heap and handed back to the system (settled after it, a 200-city
    // weather report took 9% more instructions, a list of 3,000 teams 12%:
    // the next tree had to grow the heap, and glibc's malloc merges its
    // fast lists first).
    if (rc == VLOX_OK && vlox::settle_blocks(m, *row->desc) != vlox::fill_status::ok)
        rc = report_block_failure(row, __LINE__);
    // The record holds copies of everything it needs: the tree goes before
    // the dump, which keeps the peak heap of a call low.
    vlox::tree_free(t);

    if (rc != VLOX_OK) {
        vlox_delete_json_msg(m);
        return rc;
    }
    row->dump(m);
    *msg = m;
    return VLOX_OK;
}

extern "C" VLOX_API int32_t vlox_delete_json_msg(vlox_json_msg *msg) {
    if (!msg)
        return VLOX_OK;
    vlox_clear_msg(msg);
    vlox_free(msg);
    return VLOX_OK;
}
