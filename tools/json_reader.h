// The tool's own reader of a JSON text, for vloxmsg --check: a tree of the
// values as they stand in the text, with their kinds, keys and places,
// which the check walks beside a message's description.
//
// Whether a text is JSON at all is the library's decision (the check asks
// it first); this reader only has to read every text the library takes for
// JSON as the library reads it: the blanks that YAJL knows (space, tab,
// line feed, carriage return, vertical tab and form feed) and comments
// (/* */ and //) between tokens, the bytes of strings taken as they are,
// escapes decoded as YAJL decodes them (an unpaired surrogate included) and
// a decoded text cut at its first NUL, a key compared byte for byte. Beside
// what the library holds, it tells whether that is the text as sent, and
// where each scalar stands in the text. It keeps a number as it is written.
// Every step goes forward through the text: the time is linear in its
// size. It uses no C++ runtime (the tool links as C).
#ifndef VLOXMSG_TOOL_JSON_READER_H
#define VLOXMSG_TOOL_JSON_READER_H

#include <cstddef>
#include <cstdint>

namespace vlox_tool {

enum class json_kind : uint8_t { string, number, object, array, true_value, false_value, null };

struct json_value {
    json_kind kind;
    // string: `text` is the text as sent; false when the sender's text has
    // a U+0000 (`cut`) or an unpaired surrogate, neither of which the
    // library's text can hold.
    bool exact;
    bool cut;                 // string: cut at an escaped U+0000
    bool key_exact;           // member: `key` is the key as sent (the same rule)
    uint32_t index;           // place among the parent's members or elements, from 0
    const json_value *parent; // null for the root
    const char *key;          // member of an object: its key, as the library holds it
    uint32_t key_len;         //
    uint32_t len;             // string, number: length of text; container: members or elements
    const char *text;         // string: its decoded text, as the library holds it; number: as
                              // written
    const json_value *first;  // container: its first member or element
    const json_value *next;   // the next member or element of the parent
    const char *src;          // scalar: as written in the message (a string with its quotes)
    uint32_t src_len;         //
    const char *key_src;      // member: its key as written, with its quotes
    uint32_t key_src_len;     //
};

struct json_doc;

// Reads the text up to its first NUL, which must outlive the document (its
// texts without escapes point into it). Null when it cannot: `error` (of
// `error_size` bytes) then says why and where ("line L, column C: ...").
json_doc *json_read(const char *text, char *error, size_t error_size) noexcept;
const json_value *json_root(const json_doc *doc) noexcept;
void json_free(json_doc *doc) noexcept;

// The first member of `obj` with the key, whatever its kind, as the
// library looks a key up; null when there is none or `obj` is no object.
const json_value *json_member(const json_value *obj, const char *key, size_t len) noexcept;

// "string", "number", "object", "array", "true", "false" or "null".
const char *json_kind_name(json_kind kind) noexcept;

} // namespace vlox_tool

#endif
