// The message contract of a registered type, stated from its description
// (the same one the library reads and releases the record by, with the
// rules of the message's own code, vlox::field_rule):
//
//   vloxmsg --schema TYPE   a JSON Schema (draft 2020-12) of the message
//                           that the library reads (schema.cpp);
//   vloxmsg --check TYPE    where a message differs from that (check.cpp).
//
// Both walk the description with the same words for what the library reads
// (contract.cpp).
#ifndef VLOXMSG_TOOL_CONTRACT_H
#define VLOXMSG_TOOL_CONTRACT_H

#include "describe.h"
#include "json_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vlox_tool {

// A view of a C string. The tool makes none with the view's own
// constructor (nor uses its find): unoptimised, those define functions of
// the C++ library's headers, which the library defines too, in the tool
// (tests/check_tool.cmake).
inline std::string_view view_of(const char *s) noexcept {
    return std::string_view(s, std::strlen(s));
}

// The JSON kind the library reads the field from: a string for a text, a
// number for a number text or an integer, an object for a record or an
// array sent as its one element, else an array.
json_kind read_kind(const vlox::field_desc &f) noexcept;

// "a text", "a number", "an integer", "an object" or "an array": what the
// library reads for the field.
const char *read_words(const vlox::field_desc &f) noexcept;

// Whether an element of an array of `elem` may be a string (the element
// record holds the element itself as a text).
bool element_may_be_text(const vlox::record_desc &elem) noexcept;

// The rule of the field, or the rule of a field without one.
const vlox::field_rule &rule_of(const vlox::field_desc &f) noexcept;

// Whether the parse fails when the message lacks the field (with a report
// or without one).
inline bool is_required(const vlox::field_rule &r) noexcept {
    return r.missing == vlox::when_missing::fails ||
           r.missing == vlox::when_missing::fails_silently;
}

// Whether the field is read only under a condition.
bool is_conditional(const vlox::field_desc &f) noexcept;

// The key of the member that the condition of a field of `d` tests.
std::string_view condition_key(const vlox::record_desc &d, const vlox::field_rule &r) noexcept;

// The condition of a conditional field of `d` in words ("total_page is not
// 0"), into `buf`.
void condition_words(const vlox::record_desc &d, const vlox::field_rule &r, char *buf,
                     size_t size) noexcept;

// The keys from the object of a field of `d` to the array whose length it
// announces, separated by '/' ("resContent/channelList"), into `buf`.
void counted_path(const vlox::record_desc &d, const vlox::field_rule &r, char *buf,
                  size_t size) noexcept;

// The integer value of a JSON number as the library takes it from its
// text: an optional '-', then decimal digits; any other character, or a
// value beyond the signed 64-bit range, gives the largest 64-bit value, or
// the smallest for a text with '-'. `plain` tells whether the text is such
// digits within that range.
int64_t number_value(const char *text, size_t len, bool *plain) noexcept;

// A text as a JSON string: quoted, with quotes, backslashes and control
// characters escaped.
void print_json_string(std::FILE *out, const char *s, size_t len) noexcept;

// The JSON Schema of the row's message: a whole document.
void write_schema(std::FILE *out, const row &r) noexcept;
// One document with the schema of every registered type under $defs, by
// record name.
void write_all_schemas(std::FILE *out) noexcept;

// Prints one line per place where the message at `root` differs from what
// the library reads for the row's type; gives the number of lines, or -1
// when the heap is exhausted.
int check_message(std::FILE *out, const row &r, const json_value *root) noexcept;

} // namespace vlox_tool

#endif
