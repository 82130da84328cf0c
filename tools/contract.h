// The message contract of a registered type, stated from its description
// (the same one the library reads and releases the record by, with the
// rules of the message's own code, vlox::field_rule):
//
//   vloxmsg --schema TYPE   a JSON Schema (draft 2020-12) of the message
//                           that the library reads (schema.cpp);
//   vloxmsg --check TYPE    where the record that the library makes of a
//                           message does not hold what the message sends
//                           (check.cpp).
//
// Both walk the description with the same words for what the library reads
// (contract.cpp).
#ifndef VLOXMSG_TOOL_CONTRACT_H
#define VLOXMSG_TOOL_CONTRACT_H

#include "describe.h"
#include "json_reader.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The field that the rule of the field `f` of `d` refers to (the tested
// field of a condition, the counted array of an announced count), as the
// description's references give it; `*via` gets the field of the member
// object that it is read from (null: the object that holds `f`). Null when
// the rule refers to none.
const vlox::field_desc *referred_field(const vlox::record_desc &d, const vlox::field_desc &f,
                                       const vlox::field_desc **via) noexcept;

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

// Whether the JSON number written `text` has exactly the value `value`
// ("-0.0" is 0, "1.5e1" is 15, "1.5" is no integer at all).
bool number_is(const char *text, size_t len, int64_t value) noexcept;

inline int32_t low_32_bits(int64_t v) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The one rule of a message that is code of the library, not data of its
// description: the play callback (type 22) stores its result code 105 as 0,
// once the condition of its content (resCode is 0) has kept the content
// from being read (src/vloxmsglib/music.cpp, unusable_callback). The rule
// runs after the fill, as the message's own code; the library has no data
// of it that the tool could read, so it is stated here, once, for the
// check and the schema; test_contract holds it against the parse.
struct code_rule {
    const vlox::record_desc *payload; // the payload description of the message
    uint32_t offset;                  // the integer field, by its offset in the payload record
    int32_t sent;                     // the value the rule changes
    int32_t stored;                   // what the record holds instead
    const char *consequence;          // what else the record holds then, in words
};

// The rule of the row's message for its integer field `f`, or null.
const code_rule *code_rule_of(const row &r, const vlox::field_desc &f) noexcept;

// A text as a JSON string: quoted, with quotes, backslashes and control
// characters escaped.
void print_json_string(std::FILE *out, const char *s, size_t len) noexcept;

// A growable text on the heap (no C++ runtime). After a failed allocation
// it stays as it was and `failed()` tells.
class text_buf {
  public:
    text_buf() noexcept = default;
    text_buf(const text_buf &) = delete;
    text_buf &operator=(const text_buf &) = delete;
    ~text_buf() { std::free(data_); }

    void add(const char *s, size_t n) noexcept;
    void add(const char *s) noexcept { add(s, std::strlen(s)); }
    void add(std::string_view s) noexcept { add(s.data(), s.size()); }
    void add_char(char c) noexcept { add(&c, 1); }
    __attribute__((format(printf, 2, 3))) void addf(const char *fmt, ...) noexcept;
    // As a JSON string: quoted; quotes, backslashes and control characters
    // escaped, and every byte that is not part of UTF-8 written as U+FFFD.
    void add_json_string(const char *s, size_t n) noexcept;
    // A key of a message as the findings print it: control characters as
    // '?'.
    void add_key(const char *s, size_t n) noexcept;

    const char *data() const noexcept { return data_ ? data_ : ""; }
    size_t size() const noexcept { return len_; }
    void clear() noexcept { len_ = 0; }
    bool failed() const noexcept { return failed_; }

  private:
    bool reserve(size_t more) noexcept;
    char *data_ = nullptr;
    size_t len_ = 0;
    size_t cap_ = 0;
    bool failed_ = false;
};

// What a finding of --check is about: its JSON name (--format=json) is the
// enumerator's name.
enum class finding_kind : uint8_t {
    not_json,     // the library does not take the text for JSON
    empty_input,  // nothing but blanks
    unknown_type, // a type number that the library does not read
    nul_byte,     // a NUL byte, where the library's text ends
    root,         // the message is no object
    other_kind,   // a value of another JSON kind than the library reads
    missing,      // a required key missing
    empty_list,   // a list without the element that the library needs
    element,      // an array element that is no object (nor a text, where one is read)
    number,       // a number that the record holds as another value
    text,         // a text that the record holds cut or changed
    key,          // a key that the library reads as another one
    duplicate,    // a key sent again: the library reads the first one only
    placement,    // a key the library reads at another level, or in an object it does not read
    condition,    // content that a condition of the message keeps from being read
    alternative,  // a key read only in place of another one that is read
    count,        // an announced count that the library warns about
    reported,     // a missing key that the library reports, reading on
    rule,         // a value that the message's own code changes
    unread,       // a key the library does not read (--unread)
};

const char *finding_kind_name(finding_kind kind) noexcept;

// The findings of one message, in the order of the check, with the result
// that the library's parse gives for it.
class finding_list {
  public:
    struct item {
        finding_kind kind;
        size_t path, path_len;       // in the text block
        size_t message, message_len; // what follows "PATH: " on the finding's line
        size_t sent, sent_len;       // the value as written; none when nothing is sent
        size_t record, record_len;   // what the record holds, in words
        bool has_sent;
    };

    finding_list() noexcept = default;
    finding_list(const finding_list &) = delete;
    finding_list &operator=(const finding_list &) = delete;
    ~finding_list() { std::free(items_); }

    // Adds a finding; `sent` may be null (nothing sent).
    void add(finding_kind kind, std::string_view path, std::string_view message, const char *sent,
             size_t sent_len, std::string_view record) noexcept;

    size_t size() const noexcept { return n_; }
    const item &at(size_t i) const noexcept { return items_[i]; }
    std::string_view text(size_t off, size_t len) const noexcept {
        return std::string_view(texts_.data() + off, len);
    }
    bool failed() const noexcept { return failed_ || texts_.failed(); }

    int32_t result = 0; // the parse's result for the message

  private:
    text_buf texts_;
    item *items_ = nullptr;
    size_t n_ = 0;
    size_t cap_ = 0;
    bool failed_ = false;
};

// What --check reports beyond the record's differences.
struct check_options {
    bool unread = false; // also every key that the library does not read
};

// The work of one check: one step per member, element, comparison of a key
// and the like (tests show that it grows with the message's size only).
struct check_stats {
    uint64_t steps = 0;
};

// Checks the message at `root` against the row's type: every place where
// the record that the library makes of it would not hold what it sends,
// every failure, warning and report of the parse, in `out`, with the
// parse's result. False when the heap is exhausted.
bool check_message(finding_list &out, const row &r, const json_value *root,
                   const check_options &options, check_stats *stats = nullptr) noexcept;

// The findings as lines "PATH: FINDING" (each after "FILE: " when `file`
// is given), or as one JSON object per line with the members file, path,
// kind, sent, record, result and message.
enum class output_format { text, json };
void write_findings(std::FILE *out, const finding_list &list, const char *file,
                    output_format format) noexcept;

// The JSON Schema of the row's message: a whole document.
void write_schema(std::FILE *out, const row &r) noexcept;
// One document with the schema of every registered type under $defs, by
// record name.
void write_all_schemas(std::FILE *out) noexcept;

} // namespace vlox_tool

#endif
