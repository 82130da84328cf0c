// The generic walks: a message's parse, release and dump, by the
// description of its payload record and the rules in it (walk.cpp, and
// dump.cpp for the dump). Each registered message is one message_desc; its
// named operations (frame.cpp) are thin entry points into these walks.
#ifndef VLOXMSG_WALK_H
#define VLOXMSG_WALK_H

#include "dump.h"
#include "heap_order.h"
#include "records.h"
#include "tree.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

struct vlox_json_msg;

namespace vlox {

// The operations of a result header that a message's parse, release and
// dump run first (parse, dump) or last (release): the audio content lists'.
// The header's fields are the first field of the payload's description.
struct header_ops {
    int32_t (*parse)(const node *root, void *rec);
    void (*release)(void *rec);
    void (*dump)(dump_writer &w, const void *rec);
};

// One registered message: its payload record's description, the family
// that reports its failures, its dump, and what its own code does beyond
// what the description says.
struct message_desc {
    const record_desc *payload;
    const family_desc *family;
    dump_frame frame;
    const dump_line *lines;
    uint32_t n_lines;
    const header_ops *header = nullptr;
    // Run once the payload is filled: the message's own rule, given the
    // payload; its result is the parse's.
    int32_t (*after_fill)(void *rec) = nullptr;
};

// A message description with its dump lines.
template <size_t N>
constexpr message_desc message(const record_desc &payload, const family_desc &family,
                               dump_frame frame, const dump_line (&lines)[N],
                               const header_ops *header = nullptr,
                               int32_t (*after_fill)(void *) = nullptr) {
    const line_run run = flat_run(lines, N);
    return message_desc{&payload, &family, frame, run.lines, run.n, header, after_fill};
}
// A message whose dump shows the frame lines alone.
constexpr message_desc message(const record_desc &payload, const family_desc &family,
                               dump_frame frame) {
    return message_desc{&payload, &family, frame, nullptr, 0};
}

// The message's parse: fills the payload at `rec` from the document root
// by its description and rules, reporting a failure as the family does
// under the name `func`; VLOX_OK or the failure's result.
int32_t parse_message(const node *root, void *rec, const message_desc &m,
                      const char *func) noexcept;
// The message's release: everything the payload owns, innermost first; safe
// on a payload that a failed parse left half filled.
void free_message(void *rec, const message_desc &m) noexcept;
// The message's dump on standard output, whole; `func` is the dump
// operation's name, which the banner carries.
void dump_message(const void *rec, const message_desc &m, const char *func) noexcept;

// Fills the record at `rec` from the object node `obj` (any node: a node
// that is not an object gives every field its absent value), applying the
// fields' rules; a failure is reported as `family` reports it under `func`.
// Nested arrays that are present and not empty get a block of their length;
// missing or empty ones stay count 0 and null unless their rule says
// otherwise. An embedded record whose object is missing stays zero-filled.
int32_t fill_record(const node *obj, void *rec, const record_desc &d, const family_desc &family,
                    const char *func) noexcept;

// Releases everything the record owns, innermost first; safe on a record
// that a failed parse left half filled. Does not free `rec` itself.
void free_record(void *rec, const record_desc &d) noexcept;

// Stores into a field of each value kind what a member found for it gives
// (null: the key absent or of another kind): an owned copy of a string, the
// decimal text of a number ("0" when absent), the low 32 bits of a number
// (0 when absent).
inline void store_text(const node *v, char **field) noexcept;
void store_number_text(const node *v, char **field) noexcept;
void store_int(const node *v, int32_t *field) noexcept;
// Owned copy of a tree string (the element itself of an array of strings).
inline void copy_node_text(char **field, const node *str) noexcept;

// A record's text of `n` bytes: a block of whole words (text_block), its
// last word zero before the text and its NUL are copied in; null on
// exhaustion. The block needs no zero fill of its own (which the compiler
// would turn into calloc, glibc's slow path without tcache). Inline, as the
// fill stores most of a record's fields through it.
inline char *text_copy(const char *src, size_t n) noexcept {
    if (n >= static_cast<size_t>(INT32_MAX))
        return nullptr;
    const size_t size = text_block(n + 1);
    auto *copy = static_cast<char *>(std::malloc(size));
    if (!copy)
        return nullptr;
    std::memset(copy + size - sizeof(text_word), 0, sizeof(text_word));
    *copy_short(copy, src, n) = '\0';
    return copy;
}

// Reports a text that could not be copied ("[my_strcpy][line] Error, out of
// memory.").
void report_text_exhausted() noexcept;

inline void copy_node_text(char **field, const node *str) noexcept {
    // Tree strings carry their length and are already cut at a NUL.
    char *copy = text_copy(str->u.str, str->len);
    if (!copy)
        report_text_exhausted();
    *field = copy;
}

inline void store_text(const node *v, char **field) noexcept {
    if (v)
        copy_node_text(field, v);
    else
        *field = nullptr;
}

} // namespace vlox

#endif
