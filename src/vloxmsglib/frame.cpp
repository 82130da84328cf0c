// The message frame: the envelope, the dispatch table and the two exported
// entry points.
#include "audio_records.h"
#include "music_records.h"
#include "portal_records.h"
#include "vehicle_records.h"
#include "vloxmsg_internal.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// Each registered message type: its number is its constant's, its payload
// record is the envelope's payload member of its name, and its three
// operations are thin entry points into the generic walks with the
// message's description.
#define OPERATIONS(type, constant, family, prefix, name, what)                                     \
    static_assert(constant == type, #constant " is the number of its row");                        \
    static_assert(std::is_same_v<decltype(vlox_json_msg::payload.prefix##name), prefix##name> &&   \
                      vlox::family::prefix##name##_desc.size == sizeof(prefix##name),              \
                  "the payload member " #prefix #name " is the record of its description");        \
    int32_t prefix##parse_##name(const vlox::node *root, vlox_json_msg *msg) {                     \
        return vlox::parse_message(root, msg, vlox::family::prefix##name##_message, __func__);     \
    }                                                                                              \
    void prefix##free_##name(vlox_json_msg *msg) {                                                 \
        vlox::free_message(msg, vlox::family::prefix##name##_message);                             \
    }                                                                                              \
    void prefix##dump_##name(vlox_json_msg *msg) {                                                 \
        vlox::dump_message(msg, vlox::family::prefix##name##_message, __func__);                   \
    }
VLOX_MESSAGES(OPERATIONS)
#undef OPERATIONS

// One row per registered message type, in the order of messages.h, which is
// the search order.
#define ROW(type, constant, ns, prefix, name, what)                                                \
    {type,                                                                                         \
     prefix##parse_##name,                                                                         \
     prefix##free_##name,                                                                          \
     prefix##dump_##name,                                                                          \
     #prefix #name,                                                                                \
     &vlox::ns::family,                                                                            \
     &vlox::ns::prefix##name##_desc,                                                               \
     #prefix "parse_" #name},
const vlox::dispatch_row callbacks[] = {VLOX_MESSAGES(ROW)};
#undef ROW

const int32_t callback_cnt = static_cast<int32_t>(sizeof callbacks / sizeof callbacks[0]);

namespace {

// The lookup of a type's row: the rows' types in ascending order, each with
// the index of its row, made when the library is built. No two rows have
// one type, so the binary search over them finds the row that a search of
// the table from its first row finds, in a handful of steps where that
// search takes one step per row before it.
#define TYPE_OF(type, constant, family, prefix, name, what) type,
constexpr int32_t row_types[] = {VLOX_MESSAGES(TYPE_OF)};
#undef TYPE_OF
constexpr size_t n_rows = sizeof row_types / sizeof row_types[0];
static_assert(n_rows == sizeof callbacks / sizeof callbacks[0], "a type for every row");
static_assert(n_rows <= 256, "a row's index fits a byte");

struct type_row {
    int32_t type;
    uint8_t row;
};
struct type_rows {
    type_row by_type[n_rows];
};

constexpr type_rows sorted_rows() {
    type_rows r{};
    for (size_t i = 0; i < n_rows; i++) {
        // Insertion: the rows before i are sorted.
        size_t j = i;
        for (; j > 0 && r.by_type[j - 1].type > row_types[i]; j--)
            r.by_type[j] = r.by_type[j - 1];
        r.by_type[j] = type_row{row_types[i], static_cast<uint8_t>(i)};
    }
    return r;
}
constexpr type_rows rows = sorted_rows();

constexpr bool types_unique() {
    for (size_t i = 1; i < n_rows; i++) {
        if (rows.by_type[i - 1].type == rows.by_type[i].type)
            return false;
    }
    return true;
}
static_assert(types_unique(), "no two rows have one type");

const vlox::dispatch_row *find_row(int32_t type) {
    size_t lo = 0;
    size_t hi = n_rows;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (rows.by_type[mid].type < type)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < n_rows && rows.by_type[lo].type == type ? &callbacks[rows.by_type[lo].row]
                                                        : nullptr;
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
    const vlox::dispatch_row *row = find_row(msg->msg_type);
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
    switch (vlox::tree_parse(json, vlox::text_length(json), &t)) {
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
    const vlox::dispatch_row *row = find_row(msg_type);
    int32_t rc = row ? row->parse(vlox::tree_root(t), m) : VLOX_ERR_NO_TYPE;
    // The record's large element blocks get their heap blocks now that all
    // its texts are copied; one that cannot ends the parse as a block its
    // parse could not allocate does. Before the tree goes, so that the
    // blocks lie beyond the tree's memory, which the next message's tree
    // then finds free (heap_order.h).
    if (rc == VLOX_OK && vlox::settle_blocks(m, *row->desc) != vlox::fill_status::ok)
        rc = vlox::report_failure(row->parse_name, __LINE__, row->family->no_memory_tail,
                                  row->family->no_memory_result);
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
