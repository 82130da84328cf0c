// The tool's view of the dispatch table: every registered message type with
// its payload record's name, its family and the description that the
// library reads and releases the record by, and the printer of such a
// description (vloxmsg --describe).
//
// The rows (rows.cpp) come from the list of messages that the dispatch
// table is built from (src/vloxmsglib/messages.h), without the parse,
// release and dump operations; the descriptions they point to are the
// library's own data, from the families' record headers.
#ifndef VLOXMSG_TOOL_DESCRIBE_H
#define VLOXMSG_TOOL_DESCRIBE_H

#include "vloxmsg_internal.h"

#include <cstdint>
#include <cstdio>

namespace vlox_tool {

struct row {
    int32_t type;
    const char *name;   // the payload record
    const char *family; // vehicle, portal, audio or music
    const char *what;   // what the message carries, in words
    const vlox::record_desc *desc;
    int32_t missing_result; // the family's result when a required node is missing
};

extern const row rows[];
extern const int32_t row_cnt;

// The row of a message type; null when the type is not registered.
const row *find_row(int32_t type) noexcept;

// Prints the fields of a record description in the order in which the
// library reads them, one line each: its JSON key, indented two blanks per
// level of nesting, and its kind, followed by the field's rule in words
// (", required", ", read only when resCode is 0", ...), and by ", in place
// of KEY" for a key read when the message lacks the key KEY of the line
// before. The fields of an embedded record, of an object member and of an
// array's elements follow their field one level deeper.
void describe_fields(std::FILE *out, const vlox::record_desc &d) noexcept;

// A header line "TYPE NAME (FAMILY)", then the fields of the row's payload.
void describe_row(std::FILE *out, const row &r) noexcept;

} // namespace vlox_tool

#endif
