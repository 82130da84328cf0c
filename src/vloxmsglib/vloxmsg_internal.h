// Internal interface of libvloxmsg: the document tree, the field extraction
// helpers, the record descriptions with their generic walkers, the dump
// writer and the dispatch table. Nothing here is exported.
#ifndef VLOXMSG_INTERNAL_H
#define VLOXMSG_INTERNAL_H

#include "messages.h"
#include "vloxmsg.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

// ---------------------------------------------------------------------------
// Heap requests
// ---------------------------------------------------------------------------

namespace vlox {

// The size below which glibc's malloc serves a request from its bins of
// small blocks: 1 KB on 64-bit hosts and 512 B on 32-bit targets (chunk
// sizes, with their header). Before it serves a larger request, it merges
// every block in its fast lists, and at the start of a call those hold the
// texts the previous record freed, which this call's text copies would
// otherwise reuse at once; after the merge each of them takes malloc's slow
// path. The call's own transient blocks (the document tree's arena, the
// pieces of a large element block) therefore stay below this size. Nothing
// depends on glibc: another allocator only sees smaller blocks.
constexpr size_t small_request = 125 * sizeof(void *);

} // namespace vlox

// ---------------------------------------------------------------------------
// Document tree
// ---------------------------------------------------------------------------

namespace vlox {

// Node kinds, numbered as YAJL numbers its own tree nodes.
enum node_kind : uint8_t {
    node_string = 1,
    node_number = 2,
    node_object = 3,
    node_array = 4,
    node_true = 5,
    node_false = 6,
    node_null = 7,
};

// One value of the document. All nodes of a document live in one arena and
// are released together. A container's children form a singly linked list in
// document order; an object's children carry their member key. Texts are not
// NUL-terminated: they point either into the caller's JSON text (when the
// string had no escapes) or into the arena, and are cut at the first NUL.
constexpr uint32_t max_key_len = (1u << 29) - 1;

struct node {
    node *next;      // next child of the same container
    const char *key; // member key when the parent is an object
    // Key length, capped: a key longer than any the library looks up never
    // matches, whatever its exact length.
    uint32_t key_len : 29;
    uint32_t kind : 3; // node_kind
    uint32_t len;      // string length, or number of children of a container
    union {
        const char *str; // node_string
        int64_t num;     // node_number: its 64-bit integer value
        node *first;     // node_object, node_array: first child
    } u;
};

class tree;

// Outcome of a tree parse.
enum class tree_status { ok, syntax, no_memory };

// The parser's verbose error text is cut to this many bytes.
constexpr size_t max_error_len = 1023;

// Parses `len` bytes of JSON text into a tree, with comments allowed and
// string validation off. On `ok` `*out` owns the tree; on `syntax` it owns a
// tree that holds only the parser's verbose error text (tree_error); either
// way release it with tree_free. On `no_memory` nothing stays allocated and
// `*out` is untouched.
[[nodiscard]] tree_status tree_parse(const char *json, size_t len, tree **out) noexcept;
const node *tree_root(const tree *t) noexcept;
// The parser's error text after a syntax error, at most max_error_len
// bytes; empty otherwise.
std::string_view tree_error(const tree *t) noexcept;
void tree_free(tree *t) noexcept;

// The 64-bit integer value of a JSON number text: an optional '-', an optional
// '+', then decimal digits; any other character or an overflow of the signed
// 64-bit range saturates to INT64_MAX, or INT64_MIN for a negative text.
int64_t number_value(const char *text, size_t len) noexcept;

// Writes the signed decimal text of v so that it ends just before `end`;
// returns its first character. Needs 20 bytes before `end`.
inline char *format_int64(char *end, int64_t v) noexcept {
    char *p = end;
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag);
    if (v < 0)
        *--p = '-';
    return p;
}

// Copies the `n` bytes at `src` to `p` and gives the end of the copy. Most
// texts, keys and labels are short: up to 16 bytes they go as two
// fixed-size copies that overlap (which the compiler makes plain moves),
// where a call of memcpy would cost more than the copy.
inline char *copy_short(char *p, const char *src, size_t n) noexcept {
    if (n > 16) {
        std::memcpy(p, src, n);
    } else if (n >= 8) {
        std::memcpy(p, src, 8);
        std::memcpy(p + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(p, src, 4);
        std::memcpy(p + n - 4, src + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; i++)
            p[i] = src[i];
    }
    return p + n;
}

// Whether the `n` bytes at `a` and `b` are the same. Keys are short: up to
// 16 bytes they are compared as two fixed-size pieces that overlap (plain
// loads, where a call of memcmp would cost more than the comparison).
inline bool same_bytes(const char *a, const char *b, size_t n) noexcept {
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
        uint64_t x[2], y[2];
        std::memcpy(&x[0], a, 8);
        std::memcpy(&x[1], a + n - 8, 8);
        std::memcpy(&y[0], b, 8);
        std::memcpy(&y[1], b + n - 8, 8);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    if (n >= 4) {
        uint32_t x[2], y[2];
        std::memcpy(&x[0], a, 4);
        std::memcpy(&x[1], a + n - 4, 4);
        std::memcpy(&y[0], b, 4);
        std::memcpy(&y[1], b + n - 4, 4);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Looks `key` up in an object node: the first member with that key, if its
// value has the wanted kind. Null for a null node, a node that is not an
// object, a missing key or a value of another kind.
const node *tree_get(const node *obj, std::string_view key, node_kind kind) noexcept;

} // namespace vlox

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

// The failure report of the portal, audio content and music player parses:
// prints "[func][line] Error" and gives their failure result, -1.
int32_t report_error(const char *func, int line) noexcept;
// The report of a block that a vehicle service parse cannot allocate:
// prints "[func][line], malloc failed" and gives -2.
int32_t report_malloc_failed(const char *func, int line) noexcept;

// Owned copy of a tree string (the element itself of an array of strings).
void copy_node_text(char **field, const node *str) noexcept;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

enum class field_kind : uint8_t {
    text,        // char *, from a string member
    number_text, // char *, decimal text of a number member
    integer,     // int32_t, from a number member
    self_text,   // char *, the element itself when it is a string
    record,      // fields read from an object member: an embedded record, or
                 // fields of this record that the message sends in an object
    array,       // int32_t count + pointer to a block of element records
};

struct record_desc;

// How a message sends a field that its own code reads in a shape of its own.
enum class sent_as : uint8_t {
    kind,       // as its kind says
    one_object, // arrays: a block of one element, sent as that element's object
    other_key,  // arrays: the field of the entry before, sent under this key
                // instead when the message lacks that one; the entry before
                // releases the field, the walkers pass over this one
};

// What a message's own code does with a field beyond reading it: the
// generic walk reads a field or leaves its absent value, but a message's
// code may also require it, read it only under a condition, or compare a
// count that the message announces with an array. Those rules are plain
// code in the family's source file; the entry of the field states them
// beside it as data, so that the tool can give the message's contract
// (vloxmsg --schema and --check) without running that code. Nothing in the
// library reads them: tests/test_contract.cpp checks, message by message,
// that the code does what they state.

// What the parse does when the message lacks the field's key or sends it as
// another JSON kind.
enum class when_missing : uint8_t {
    empty,    // the field reads as null, 0 or no elements
    fails,    // the parse fails with the family's result (missing_node_result)
    reported, // the family's failure report is printed and the parse goes on
};

// The condition under which the message's code reads a field at all, on a
// member of the object that holds it.
enum class read_test : uint8_t {
    always,
    equals,   // the member's integer value (0 when absent) equals the value
    differs,  // it does not
    is_array, // the member is an array
};

struct field_rule {
    when_missing missing = when_missing::empty;
    bool not_empty = false; // arrays: one without elements fails like a missing one
    read_test read_if = read_test::always;
    std::string_view if_key; // the member the condition tests
    int32_t if_value = 0;
    // A text or integer that announces the length of the array at `counts`
    // (keys from the object that holds the field, separated by '/'): when
    // they differ, the parse prints `warning` and goes on. A text is read as
    // strtol reads a base-10 number and compared only when it is sent; an
    // integer (0 when absent) is always compared.
    std::string_view counts;
    std::string_view warning;
};

// A field that the parse handles as `missing` says when the message lacks it.
constexpr field_rule missing_rule(when_missing missing, bool not_empty = false) {
    field_rule r;
    r.missing = missing;
    r.not_empty = not_empty;
    return r;
}

// The common rules.
inline constexpr field_rule fails_without = missing_rule(when_missing::fails);
inline constexpr field_rule fails_without_element = missing_rule(when_missing::fails, true);
inline constexpr field_rule reported_without = missing_rule(when_missing::reported);

// `r`, applied only when the member `key` passes `test`.
constexpr field_rule read_only_if(field_rule r, read_test test, std::string_view key,
                                  int32_t value = 0) {
    r.read_if = test;
    r.if_key = key;
    r.if_value = value;
    return r;
}

// A count that announces the length of the array at `path`.
constexpr field_rule announces(std::string_view path, std::string_view warning) {
    field_rule r;
    r.counts = path;
    r.warning = warning;
    return r;
}

// One field of a record: how it is read and released.
struct field_desc {
    std::string_view key; // JSON key
    field_kind kind;
    bool manual;            // filled by the message's own code, released generically
    uint32_t offset;        // the field (the pointer, for arrays; the first byte of the
                            // fields, for a record)
    uint32_t count_off;     // arrays: the count field
    const record_desc *sub; // arrays: the element record; record: its fields
    sent_as sent = sent_as::kind;
    const field_rule *rule = nullptr; // what the message's own code does beyond reading it
};

// A record: its size and its fields, in the order in which they are read.
struct record_desc {
    uint32_t size;
    const field_desc *fields;
    uint32_t n_fields;
    uint32_t n_keyed; // fields that the generic fill looks a key up for
    bool has_blocks;  // the record owns element blocks (in its own or embedded fields)
};

// Description of the C record T, written once beside the family's code.
template <class T>
struct desc_of;

template <size_t N>
constexpr uint32_t keyed_fields(const field_desc (&f)[N]) {
    uint32_t n = 0;
    for (const field_desc &x : f)
        n += !x.manual && !x.key.empty() ? 1 : 0;
    return n;
}

template <size_t N>
constexpr bool owns_blocks(const field_desc (&f)[N]) {
    for (const field_desc &x : f) {
        if (x.kind == field_kind::array || (x.kind == field_kind::record && x.sub->has_blocks))
            return true;
    }
    return false;
}

template <class T, size_t N>
constexpr record_desc make_record(const field_desc (&f)[N]) {
    // Element records are copied into blocks aligned for a pointer.
    static_assert(alignof(T) <= alignof(void *),
                  "a record needs no more than a pointer's alignment");
    return record_desc{static_cast<uint32_t>(sizeof(T)), f, static_cast<uint32_t>(N),
                       keyed_fields(f), owns_blocks(f)};
}

// Never defined: a description builder calls it, in a constant expression,
// only when it is handed a description of another record, which makes that
// mistake a compile-time error.
field_desc description_of_another_record();

template <class T>
constexpr field_desc text_field(std::string_view key, size_t off, char *T::*, bool manual = false) {
    return field_desc{key, field_kind::text, manual, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc number_text_field(std::string_view key, size_t off, char *T::*) {
    return field_desc{key, field_kind::number_text, false, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc integer_field(std::string_view key, size_t off, int32_t T::*,
                                   bool manual = false) {
    return field_desc{key, field_kind::integer, manual, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc self_text_field(size_t off, char *T::*) {
    return field_desc{{}, field_kind::self_text, false, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T, class R>
constexpr field_desc record_field(std::string_view key, size_t off, R T::*, bool manual = false) {
    static_assert(std::is_class_v<R>, "an embedded record must be a struct member");
    return field_desc{key, field_kind::record, manual, static_cast<uint32_t>(off),
                      0,   &desc_of<R>::value};
}
// Fields of T itself that the message sends inside the object member `key`
// ("poiinfo" of a route's via point, "retData" of an audio object message):
// `part` describes them with their offsets in T.
template <class T>
constexpr field_desc object_field(std::string_view key, const record_desc &part, bool manual) {
    return part.size == sizeof(T) ? field_desc{key, field_kind::record, manual, 0, 0, &part}
                                  : description_of_another_record();
}
template <class T, class E>
constexpr field_desc array_field(std::string_view key, size_t count_off, size_t off, int32_t T::*,
                                 E *T::*, bool manual = false) {
    return field_desc{key,
                      field_kind::array,
                      manual,
                      static_cast<uint32_t>(off),
                      static_cast<uint32_t>(count_off),
                      &desc_of<E>::value};
}

// An array whose elements are read as `elem` describes them: for an element
// record that several messages read in shapes of their own.
template <class T, class E>
constexpr field_desc array_field_of(std::string_view key, size_t count_off, size_t off,
                                    int32_t T::*, E *T::*, const record_desc &elem, bool manual) {
    return elem.size == sizeof(E) ? field_desc{key,
                                               field_kind::array,
                                               manual,
                                               static_cast<uint32_t>(off),
                                               static_cast<uint32_t>(count_off),
                                               &elem}
                                  : description_of_another_record();
}

// The array entry `f`, sent as `how` says.
constexpr field_desc sent_field(field_desc f, sent_as how) {
    f.sent = how;
    return f;
}

// The entry `f`, whose message's code follows `rule` beyond reading it.
constexpr field_desc ruled_field(field_desc f, const field_rule &rule) {
    f.rule = &rule;
    return f;
}

// Entry builders: the member is named once, its key defaults to its name.
#define VLOX_TEXT(T, m) ::vlox::text_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_TEXT_KEY(T, m, key) ::vlox::text_field<T>(key, offsetof(T, m), &T::m)
#define VLOX_NUMBER_TEXT(T, m) ::vlox::number_text_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_INT(T, m) ::vlox::integer_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_SELF_TEXT(T, m) ::vlox::self_text_field<T>(offsetof(T, m), &T::m)
#define VLOX_RECORD(T, m) ::vlox::record_field<T>(#m, offsetof(T, m), &T::m)
// Fields that the message's own code reads (a required member, say).
#define VLOX_TEXT_MANUAL(T, m) ::vlox::text_field<T>(#m, offsetof(T, m), &T::m, true)
#define VLOX_INT_MANUAL(T, m) ::vlox::integer_field<T>(#m, offsetof(T, m), &T::m, true)
// An embedded record that the message's own code fills from its member
// object `m`.
#define VLOX_RECORD_MANUAL(T, m) ::vlox::record_field<T>(#m, offsetof(T, m), &T::m, true)
// An embedded record whose fields the message sends in the object that
// holds the record, not in a member object of its own (a header at the top
// level), read by the message's own code.
#define VLOX_RECORD_IN_PLACE(T, m) ::vlox::record_field<T>({}, offsetof(T, m), &T::m, true)
// Fields of T read from the member object `key`, as the description `part`
// (of T) lists them; the _MANUAL form when the message's own code looks the
// object up (because it is required, say) and fills them.
#define VLOX_OBJECT(T, key, part) ::vlox::object_field<T>(key, part, false)
#define VLOX_OBJECT_MANUAL(T, key, part) ::vlox::object_field<T>(key, part, true)
#define VLOX_ARRAY(T, count, m)                                                                    \
    ::vlox::array_field<T>(#m, offsetof(T, count), offsetof(T, m), &T::count, &T::m)
// An array that the message's own code fills (its rule is not the common one).
#define VLOX_ARRAY_MANUAL(T, count, m)                                                             \
    ::vlox::array_field<T>(#m, offsetof(T, count), offsetof(T, m), &T::count, &T::m, true)
// The same, with the elements in the shape `elem` (a description of the
// element record) rather than the element record's own description.
#define VLOX_ARRAY_MANUAL_OF(T, count, m, elem) VLOX_ARRAY_MANUAL_KEY_OF(T, count, m, #m, elem)
// The same, sent under a key of its own.
#define VLOX_ARRAY_MANUAL_KEY_OF(T, count, m, key, elem)                                           \
    ::vlox::array_field_of<T>(key, offsetof(T, count), offsetof(T, m), &T::count, &T::m, elem, true)
// An array of one element, which the message sends as that element's object
// under `key`; its elements in the shape `elem`.
#define VLOX_ARRAY_AS_OBJECT(T, count, m, key, elem)                                               \
    ::vlox::sent_field(VLOX_ARRAY_MANUAL_KEY_OF(T, count, m, key, elem),                           \
                       ::vlox::sent_as::one_object)
// The array of the entry before, sent under `key` instead when the message
// lacks that one's key (the message's own code tries both).
#define VLOX_ARRAY_INSTEAD(T, count, m, key)                                                       \
    ::vlox::sent_field(                                                                            \
        ::vlox::array_field<T>(key, offsetof(T, count), offsetof(T, m), &T::count, &T::m, true),   \
        ::vlox::sent_as::other_key)
// The entry `entry`, with the rule of its message's own code (field_rule).
#define VLOX_RULED(entry, rule) ::vlox::ruled_field(entry, rule)

// Result of the generic walkers; the message entry points turn it into their
// own printed report and result code.
enum class [[nodiscard]] fill_status{ok, no_memory};

// Element blocks hang from typed pointer members (E *). The generic code
// reads and writes such a member by copying the pointer's bytes, so that no
// member is ever accessed through an lvalue of another pointer type.
inline void *load_pointer(const void *member) noexcept {
    void *p;
    std::memcpy(&p, member, sizeof p);
    return p;
}
inline void store_pointer(void *member, void *p) noexcept {
    std::memcpy(member, &p, sizeof p);
}

// Allocates a zero-filled block of `count` records of `size` bytes. Null on
// exhaustion, and also when the block size does not fit a 32-bit size.
void *alloc_block(uint32_t count, uint32_t size) noexcept;

// Fills the record at `rec` from the object node `obj` (any node: a node that
// is not an object gives every field its absent value). Nested arrays that
// are present and not empty get a block of their length; missing or empty
// ones stay count 0 and null. An embedded record whose object is missing
// stays zero-filled. Stops at the first block that cannot be allocated.
fill_status fill_record(const node *obj, void *rec, const record_desc &d) noexcept;

// A block of element records held in pieces, each below small_request
// bytes, while its message is filled (helpers.cpp says why); its member
// refers to it as the address of its first piece with the lowest bit set.
struct block_piece;

// The `count` element records of one block, filled in order. A small block
// is its own zero-filled heap block from the start. A block of more than
// small_request bytes is filled in pieces below that size and keeps them
// when it is closed: settle_blocks gives it its heap block when the whole
// message is filled, after every text of the record. A block that is not
// closed releases its records and what they own.
class element_block {
  public:
    element_block(uint32_t count, const record_desc &elem) noexcept;
    element_block(const element_block &) = delete;
    element_block &operator=(const element_block &) = delete;
    ~element_block();

    // Whether the block, or its first piece, could be allocated: a block
    // that could not be opened reports its failure at once.
    bool opened() const noexcept { return records_ != nullptr; }
    // The next element record, zero-filled; null past the last one, or when
    // no memory is left for its piece.
    void *next() noexcept {
        if (used_ < in_piece_)
            return records_ + size_t{used_++} * elem_.size;
        return next_piece();
    }
    // Stores the block into the record's member at `member` (the address of
    // its pointer member): the heap block, or the pieces, whose records not
    // reached are zero-filled when the block is settled. no_memory when the
    // block was not opened.
    fill_status close(void *member) noexcept;
    const record_desc &elem() const noexcept { return elem_; }

  private:
    bool add_piece() noexcept;
    void *next_piece() noexcept;

    const record_desc &elem_;
    uint32_t count_;
    uint32_t allotted_ = 0; // records the pieces so far hold
    uint32_t used_ = 0;     // records handed out of the current piece
    uint32_t in_piece_ = 0; // records the current piece (or the block) holds
    char *records_ = nullptr;
    block_piece *piece_ = nullptr; // the current piece; null for a small block
    block_piece *first_ = nullptr;
};

// Gives every block of the record that is still in pieces its heap block,
// innermost first. Run once the message's parse has filled the record;
// no_memory when a block cannot be had (the record is then released as it
// stands: free_record takes blocks in pieces too).
fill_status settle_blocks(void *rec, const record_desc &d) noexcept;

// Fills the records of the block from the elements of the array node, in
// order.
fill_status fill_elements(const node *arr, element_block &block) noexcept;

// The record array (count, block member) of the array node `arr`. The count,
// its length, is stored first. fill_block_at always allocates the block (a
// block of no elements for an empty array); fill_array_node_at, the rule for
// nested arrays, only for a non-empty array. `block` is the address of the
// record's pointer member.
fill_status fill_block_at(const node *arr, int32_t *count, void *block,
                          const record_desc &elem) noexcept;
fill_status fill_array_node_at(const node *arr, int32_t *count, void *block,
                               const record_desc &elem) noexcept;

// Typed forms: the element description defaults to the element type's own.
template <class E>
inline fill_status fill_block(const node *arr, int32_t *count, E **block,
                              const record_desc &elem = desc_of<E>::value) noexcept {
    return fill_block_at(arr, count, block, elem);
}
template <class E>
inline fill_status fill_array_node(const node *arr, int32_t *count, E **block,
                                   const record_desc &elem = desc_of<E>::value) noexcept {
    return fill_array_node_at(arr, count, block, elem);
}
// The nested-array rule for the array member `key` of `obj`; a missing one
// leaves count and block as they are.
template <class E>
inline fill_status fill_array(const node *obj, std::string_view key, int32_t *count,
                              E **block) noexcept {
    const node *arr = tree_get(obj, key, node_array);
    return arr ? fill_array_node(arr, count, block) : fill_status::ok;
}

// Releases everything the record owns, innermost first; safe on a record
// that a failed parse left half filled. Does not free `rec` itself.
void free_record(void *rec, const record_desc &d) noexcept;
// Releases the element block of the array field `f` of `rec` and what its
// records own, as free_record does, and leaves the field's pointer null.
void free_array(void *rec, const field_desc &f) noexcept;

// Typed accessor for a text or integer field at a byte offset of a record.
// The offsets come from offsetof, so the field is aligned for F; the cast
// goes through void * because a char * cast would seem to raise the
// alignment on strict targets.
template <class F>
inline F &field_at(void *rec, uint32_t off) noexcept {
    return *static_cast<F *>(static_cast<void *>(static_cast<char *>(rec) + off));
}
template <class F>
inline const F &field_at(const void *rec, uint32_t off) noexcept {
    return *static_cast<const F *>(static_cast<const void *>(static_cast<const char *>(rec) + off));
}
// The element block of an array field.
inline void *block_at(const void *rec, uint32_t off) noexcept {
    return load_pointer(static_cast<const char *>(rec) + off);
}

// ---------------------------------------------------------------------------
// Dumps
// ---------------------------------------------------------------------------

// Writes a dump or a report to a stream through a fixed buffer, holding the
// stream's lock from the first byte to the last: each dump and each report
// stays whole among every other stdio output of the process, and one that
// fits the buffer is one write.
class dump_writer {
  public:
    explicit dump_writer(FILE *out) noexcept : out_(out) { flockfile(out_); }
    dump_writer(const dump_writer &) = delete;
    dump_writer &operator=(const dump_writer &) = delete;
    ~dump_writer() {
        flush();
        funlockfile(out_);
    }

    void put(std::string_view s) noexcept {
        if (s.size() <= sizeof buf_ - len_)
            len_ = static_cast<size_t>(copy_short(buf_ + len_, s.data(), s.size()) - buf_);
        else
            put_slow(s);
    }
    void put_text(const char *s) noexcept; // null prints as (null)
    void put_int(int64_t v) noexcept;
    void put_tabs(unsigned tabs) noexcept;
    // One "label value" line after `tabs` tabs, with one capacity check.
    void line(unsigned tabs, std::string_view label, std::string_view value) noexcept;
    // An array's index line: `head`, the decimal `index`, `tail`, a newline,
    // after `tabs` tabs.
    void index_line(unsigned tabs, std::string_view head, int64_t index,
                    std::string_view tail) noexcept;
    void flush() noexcept;

  private:
    // Room for `n` more bytes in the buffer, after a flush when needed;
    // false when `n` exceeds the buffer.
    bool room(size_t n) noexcept {
        if (n <= sizeof buf_ - len_)
            return true;
        flush();
        return n <= sizeof buf_;
    }
    void put_slow(std::string_view s) noexcept;
    FILE *out_;
    size_t len_ = 0;
    char buf_[1024];
};

// A report line on standard output, written whole: "[func]" then `tail`
// and a newline.
void report(const char *func, std::string_view tail) noexcept;
// "[func][line]" then `tail` and a newline.
void report_at(const char *func, int line, std::string_view tail) noexcept;

enum class line_kind : uint8_t {
    text,    // "label value" with a text (null prints as (null))
    integer, // "label value" with an int32_t
    sub,     // the lines of an embedded record
    array,   // one index line and the element's lines per element
    fields,  // every text, number text and integer field of a description,
             // each under its JSON key, in the description's order; fields
             // read from object members in place, arrays left out (their
             // elements need index lines of their own)
};

struct dump_line {
    line_kind kind;
    std::string_view label;  // text, integer: the label; array: index line head
    std::string_view suffix; // array: index line tail after the number
    uint8_t tabs;            // array: extra tabs before every element line
    uint32_t offset;         // field, embedded record or array pointer
    uint32_t count_off;      // array: count field
    uint32_t elem_size;      // array: size of one element record
    const dump_line *lines;  // sub, array: the lines of the record
    uint32_t n_lines;
    const record_desc *desc = nullptr; // fields: the description
};

// Never defined: like description_of_another_record, for dump lines.
dump_line lines_of_another_record();

template <class T>
constexpr dump_line text_line(std::string_view label, size_t off, char *T::*) {
    return dump_line{line_kind::text, label, {}, 0, static_cast<uint32_t>(off), 0, 0, nullptr, 0};
}
template <class T>
constexpr dump_line integer_line(std::string_view label, size_t off, int32_t T::*) {
    return dump_line{
        line_kind::integer, label, {}, 0, static_cast<uint32_t>(off), 0, 0, nullptr, 0};
}
template <size_t N>
constexpr dump_line sub_lines(size_t off, const dump_line (&lines)[N]) {
    return dump_line{line_kind::sub,          {}, {}, 0, static_cast<uint32_t>(off), 0, 0, lines,
                     static_cast<uint32_t>(N)};
}
template <class T, class E, size_t N>
constexpr dump_line array_lines(std::string_view head, std::string_view tail, uint8_t tabs,
                                size_t count_off, size_t off, int32_t T::*, E *T::*,
                                const dump_line (&lines)[N]) {
    return dump_line{line_kind::array,
                     head,
                     tail,
                     tabs,
                     static_cast<uint32_t>(off),
                     static_cast<uint32_t>(count_off),
                     static_cast<uint32_t>(sizeof(E)),
                     lines,
                     static_cast<uint32_t>(N)};
}

// The lines of a record whose dump shows its fields as it reads them, each
// under its own key.
template <class T>
constexpr dump_line fields_line(const record_desc &d) {
    return d.size == sizeof(T) ? dump_line{line_kind::fields, {}, {}, 0, 0, 0, 0, nullptr, 0, &d}
                               : lines_of_another_record();
}

// Dump line builders: a "label value" line whose label is the member's name,
// or a label of its own.
#define VLOX_LINE_TEXT(T, m) ::vlox::text_line<T>(#m, offsetof(T, m), &T::m)
#define VLOX_LINE_TEXT_AS(T, m, label) ::vlox::text_line<T>(label, offsetof(T, m), &T::m)
#define VLOX_LINE_INT(T, m) ::vlox::integer_line<T>(#m, offsetof(T, m), &T::m)
#define VLOX_LINE_INT_AS(T, m, label) ::vlox::integer_line<T>(label, offsetof(T, m), &T::m)
#define VLOX_LINE_SUB(T, m, lines) ::vlox::sub_lines(offsetof(T, m), lines)
// The fields of T (desc_of<T>, or the description `d` of T) under their keys.
#define VLOX_LINE_FIELDS(T) ::vlox::fields_line<T>(::vlox::desc_of<T>::value)
#define VLOX_LINE_FIELDS_OF(T, d) ::vlox::fields_line<T>(d)
// Per element: head, the 0-based index, tail, a newline; then the element's
// lines, indented by `tabs` more tabs than the index line. Elements are
// walked only when the block pointer is not null.
#define VLOX_LINE_ARRAY(T, count, m, head, tail, tabs, lines)                                      \
    ::vlox::array_lines<T>(head, tail, tabs, offsetof(T, count), offsetof(T, m), &T::count, &T::m, \
                           lines)

// Frame lines of a dump.
enum class dump_frame {
    banner,     // "===== NAME =====" ... "===== end ====="
    dump_start, // "========= dump start =========" and no closing line
    none,
};

// Writes the lines of a record to the writer.
void write_lines(dump_writer &w, const void *rec, const dump_line *lines, uint32_t n,
                 unsigned tabs = 0) noexcept;

template <size_t N>
inline void write_lines(dump_writer &w, const void *rec, const dump_line (&lines)[N]) noexcept {
    write_lines(w, rec, lines, static_cast<uint32_t>(N));
}

// The frame's opening line (the banner carries `name`) and its closing line,
// for a dump that writes its own lines between them.
void write_frame_open(dump_writer &w, dump_frame frame, const char *name) noexcept;
void write_frame_close(dump_writer &w, dump_frame frame) noexcept;

// A whole dump to standard output: the frame's opening line (the banner
// carries `name`), the lines, the frame's closing line, in one write.
void dump_record(const char *name, dump_frame frame, const void *rec, const dump_line *lines,
                 uint32_t n) noexcept;

template <size_t N>
inline void dump_record(const char *name, dump_frame frame, const void *rec,
                        const dump_line (&lines)[N]) noexcept {
    dump_record(name, frame, rec, lines, static_cast<uint32_t>(N));
}

} // namespace vlox

// ---------------------------------------------------------------------------
// Dispatch table
// ---------------------------------------------------------------------------

typedef int32_t (*vlox_parse_fn)(const vlox::node *root, vlox_json_msg *msg);
typedef void (*vlox_free_fn)(vlox_json_msg *msg);
typedef void (*vlox_dump_fn)(vlox_json_msg *msg);

// One row of the dispatch table. `name` (the payload record's name),
// `family` and `desc` (the payload record's description, the same the
// parse and the release are built from) serve the command-line tool, the
// tests and the fuzzer.
struct vlox_callback {
    int32_t type;
    vlox_parse_fn parse;
    vlox_free_fn free;
    vlox_dump_fn dump;
    const char *name;
    const char *family;
    const vlox::record_desc *desc;
    const char *parse_name; // the parse operation's name, for its reports
};

extern const vlox_callback callbacks[];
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

// Each registered message type's parse, release and dump operations,
// defined in its family's source file (messages.h names them).
#define VLOX_MESSAGE_OPS(type, family, prefix, name, what)                                         \
    int32_t prefix##parse_##name(const vlox::node *root, vlox_json_msg *msg);                      \
    void prefix##free_##name(vlox_json_msg *msg);                                                  \
    void prefix##dump_##name(vlox_json_msg *msg);
VLOX_MESSAGES(VLOX_MESSAGE_OPS)
#undef VLOX_MESSAGE_OPS

#endif
