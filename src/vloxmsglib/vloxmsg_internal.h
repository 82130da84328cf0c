// Internal interface of libvloxmsg: the field extraction helpers, the
// dispatch table's rows and the message operations, with the headers of
// each concern of the library:
//   tree.h        the document tree of one call;
//   records.h     the record descriptions and their rules;
//   walk.h        the generic parse, release and dump of a message;
//   heap_order.h  the order of a call's heap requests;
//   dump.h        the dump writer and dump lines;
//   bytes.h       short copies and comparisons.
// Nothing here is exported.
#ifndef VLOXMSG_INTERNAL_H
#define VLOXMSG_INTERNAL_H

#include "messages.h"
#include "vloxmsg.h"
#include "walk.h"

#include <cstdint>
#include <string_view>

// ---------------------------------------------------------------------------
// Field extraction helpers
// ---------------------------------------------------------------------------

// Zero-filled heap block of `size` bytes; null on exhaustion or a negative
// size. A size of 0 gives a distinct non-null block.
void *__zalloc(int32_t size) noexcept;
// Releases a block from __zalloc or malloc; null is a no-op.
void vlox_free(void *p) noexcept;
// Stores an owned copy of the NUL-terminated `src` into *field; a null source
// leaves the field as it is; on exhaustion prints a report and stores null.
void my_strcpy(char **field, const char *src) noexcept;
// Text field: an owned copy of the string member `key`, or null when absent.
void yajl_tree_get_string_and_copy(const vlox::node *obj, std::string_view key,
                                   char **field) noexcept;
// Number text field: owned decimal text of the number member's 64-bit value,
// "0" when absent.
void yajl_tree_get_uint_and_copy(const vlox::node *obj, std::string_view key,
                                 char **field) noexcept;
// Integer field: the low 32 bits of the number member's value, 0 when absent.
void yajl_tree_get_int(const vlox::node *obj, std::string_view key, int32_t *field) noexcept;

namespace vlox {

// "[func][line]" and `tail`: a failure report of a family, which gives
// `result`.
int32_t report_failure(const char *func, int line, std::string_view tail, int32_t result) noexcept;

} // namespace vlox

// ---------------------------------------------------------------------------
// Dispatch table
// ---------------------------------------------------------------------------

typedef int32_t (*vlox_parse_fn)(const vlox::node *root, vlox_json_msg *msg);
typedef void (*vlox_free_fn)(vlox_json_msg *msg);
typedef void (*vlox_dump_fn)(vlox_json_msg *msg);

namespace vlox {

// One row of the dispatch table: a registered message type and its three
// operations. `name` (the payload record's name), `family` and `desc` (the
// payload record's description, the one the operations walk) serve the
// frame's reports, the command-line tool, the tests and the fuzzer.
struct dispatch_row {
    int32_t type;
    vlox_parse_fn parse;
    vlox_free_fn free;
    vlox_dump_fn dump;
    const char *name;
    const family_desc *family;
    const record_desc *desc;
    const char *parse_name; // the parse operation's name, for its reports
};

} // namespace vlox

extern const vlox::dispatch_row callbacks[];
extern const int32_t callback_cnt;

int32_t vlox_alloc_msg(vlox_json_msg **msg) noexcept;
int32_t vlox_clear_msg(vlox_json_msg *msg) noexcept;

// The audio content messages' result headers, which the list messages start
// with (not dispatch rows: they work on any list payload, whose first fields
// are the header's, at the header's offsets; the header dumps write into
// the message dump's writer).
int32_t xm_parse_common_data(const vlox::node *root, void *rec);
void xm_free_common_data(void *rec);
void xm_dump_common_data(vlox::dump_writer &w, const void *rec);
int32_t xm_parse_common_page_data(const vlox::node *root, void *rec);
void xm_free_common_page_data(void *rec);
void xm_dump_common_page_data(vlox::dump_writer &w, const void *rec);

// Each registered message type's parse, release and dump operations
// (frame.cpp) and its description (its family's source file).
#define VLOX_MESSAGE_OPS(type, constant, family, prefix, name, what)                               \
    int32_t prefix##parse_##name(const vlox::node *root, vlox_json_msg *msg);                      \
    void prefix##free_##name(vlox_json_msg *msg);                                                  \
    void prefix##dump_##name(vlox_json_msg *msg);                                                  \
    namespace vlox::family {                                                                       \
    extern const message_desc prefix##name##_message;                                              \
    }
VLOX_MESSAGES(VLOX_MESSAGE_OPS)
#undef VLOX_MESSAGE_OPS

#endif
