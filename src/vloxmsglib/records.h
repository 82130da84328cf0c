// Record descriptions: each C record of the public header described once,
// with its JSON keys, value kinds, offsets, nesting and the rules of the
// message that reads it. The generic walks (walk.cpp) fill and release
// every record by its description alone; the command-line tool states the
// message contract (--describe, --schema, --check) from the same data.
#ifndef VLOXMSG_RECORDS_H
#define VLOXMSG_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vlox {

enum class field_kind : uint8_t {
    text,        // char *, from a string member
    number_text, // char *, decimal text of a number member
    integer,     // int32_t, from a number member
    self_text,   // char *, the element itself when it is a string
    record,      // fields read from an object member: an embedded record, or
                 // fields of this record that the message sends in an object;
                 // with no key, fields read from the object that holds them
                 // (a header at the top level)
    array,       // int32_t count + pointer to a block of element records
};

struct record_desc;

// How a message sends a field.
enum class sent_as : uint8_t {
    kind,       // as its kind says
    one_object, // arrays: a block of one element, sent as that element's object
    other_key,  // arrays: the field of the entry before, sent under this key
                // instead when the message lacks that one; the entry before
                // fills and releases the field, the walks pass over this one
};

// What the parse does when the message lacks the field's key or sends it as
// another JSON kind.
enum class when_missing : uint8_t {
    empty,          // the field reads as null, 0 or no elements
    fails,          // the parse fails with the family's report and result
    fails_silently, // the parse fails with the family's result, reporting nothing
    reported,       // the family's failure report is printed and the parse goes on
};

// The condition under which a field is read at all, on a member of the
// object that holds it.
enum class read_test : uint8_t {
    always,
    equals,   // the member's integer value (0 when absent) equals the value
    differs,  // it does not
    is_array, // the member is an array
};

// What a message does with a field beyond reading it as its kind says.
struct field_rule {
    when_missing missing = when_missing::empty;
    bool not_empty = false;    // arrays: one without elements fails like a missing one
    bool always_block = false; // arrays: one without elements still gets a block (of
                               // none); without this an empty array leaves count 0 and
                               // no block, as a missing one does
    read_test read_if = read_test::always;
    uint32_t if_off = 0; // the tested field: its offset in the same record
    int32_t if_value = 0;
    // A text or integer that announces the length of an array of the same
    // record, the array field at the offset `array_off` (of the record's own
    // description or of one of its member objects'): when they differ, the
    // parse prints `warning` and goes on. A text is read as strtol reads a
    // base-10 number and compared only when it is sent; an integer (0 when
    // absent) is always compared, and the warning then carries both numbers.
    bool announces = false;
    uint32_t array_off = 0;
    std::string_view warning;
};

// A field that the parse handles as `missing` says when the message lacks it.
constexpr field_rule missing_rule(when_missing missing, bool not_empty = false) {
    field_rule r;
    r.missing = missing;
    r.not_empty = not_empty;
    return r;
}

// `r`, for an array that gets its block even without elements.
constexpr field_rule with_block(field_rule r) {
    r.always_block = true;
    return r;
}

// The common rules.
inline constexpr field_rule fails_without = missing_rule(when_missing::fails);
inline constexpr field_rule fails_without_element = missing_rule(when_missing::fails, true);
inline constexpr field_rule reported_without = missing_rule(when_missing::reported);
inline constexpr field_rule fails_silently_without = missing_rule(when_missing::fails_silently);
// A required array, which gets its block even without elements.
inline constexpr field_rule required_list = with_block(fails_without);
// An optional array, which gets its block whenever it is sent.
inline constexpr field_rule block_when_sent = with_block({});

// `r`, applied only when the member of another field of the same object
// passes `test`: the field at `field_off` of the record (offsetof), read from
// the same object.
constexpr field_rule read_only_if(field_rule r, read_test test, size_t field_off,
                                  int32_t value = 0) {
    r.read_if = test;
    r.if_off = static_cast<uint32_t>(field_off);
    r.if_value = value;
    return r;
}

// A count that announces the length of the array of the same record at
// `array_off` (offsetof the array's pointer member).
constexpr field_rule announces(size_t array_off, std::string_view warning) {
    field_rule r;
    r.announces = true;
    r.array_off = static_cast<uint32_t>(array_off);
    r.warning = warning;
    return r;
}

// One field of a record: how it is read and released.
struct field_desc {
    std::string_view key; // JSON key
    field_kind kind;
    uint32_t offset;        // the field (the pointer, for arrays; the first byte of the
                            // fields, for a record)
    uint32_t count_off;     // arrays: the count field
    const record_desc *sub; // arrays: the element record; record: its fields
    sent_as sent = sent_as::kind;
    // Whether `rule` is set: what make_record tests when the library is
    // built, since GCC's null-pointer sanitizer makes the address of a rule
    // no constant that compares unequal to null.
    bool ruled = false;
    const field_rule *rule = nullptr; // null: read as the kind says, nothing more
};

// Where the field that a rule refers to stands in the description of the
// field with the rule: a field of that description itself (`in` is
// no_field), or of the fields that its record field `in` describes, read in
// place or from a member object. A rule names the field by its offset;
// make_record finds it when the library is built.
constexpr uint8_t no_field = 0xff;
struct field_ref {
    uint8_t in = no_field;
    uint8_t at = no_field;
};

// The most fields a description has.
constexpr size_t max_fields = 32;

// The chains that a record's keyed fields are sorted into by key length.
constexpr uint32_t key_chains = 32;

// A record: its size and its fields, in the order in which they are read.
struct record_desc {
    uint32_t size;
    const field_desc *fields;
    uint32_t n_fields;
    uint32_t n_keyed;           // fields read from a member of their own (that have a key)
    bool has_blocks;            // the record owns element blocks (in its own or embedded fields)
    field_ref refs[max_fields]; // for each field with a rule: the field it refers to
    // The keyed fields chained by the length of their key modulo
    // key_chains, in field order: the first field of each chain, and each
    // field's next one (no_field ends a chain). A member is compared only
    // with the fields of its key length's chain.
    uint8_t chain_first[key_chains];
    uint8_t chain_next[max_fields];
};

// Description of the C record T, written once beside the family's code.
template <class T>
struct desc_of;

template <size_t N>
constexpr uint32_t keyed_fields(const field_desc (&f)[N]) {
    uint32_t n = 0;
    for (const field_desc &x : f)
        n += x.key.empty() ? 0 : 1;
    return n;
}

template <size_t N>
constexpr bool owns_blocks(const field_desc (&f)[N]) {
    for (const field_desc &x : f) {
        if ((x.kind == field_kind::array && x.sent != sent_as::other_key) ||
            (x.kind == field_kind::record && x.sub->has_blocks))
            return true;
    }
    return false;
}

// Never defined: make_record calls it, in a constant expression, for a
// rule that refers to no field of the description it stands in, or to two,
// which makes that a compile-time error.
field_ref rule_without_its_field();

// The field of `f` that stands at the offset `off` of the record, other than
// a record: one of `f`, or of a record field's own fields.
template <size_t N>
constexpr field_ref field_at_offset(const field_desc (&f)[N], uint32_t off) {
    for (size_t i = 0; i < N; i++) {
        if (f[i].kind != field_kind::record && f[i].sent != sent_as::other_key &&
            f[i].offset == off)
            return field_ref{no_field, static_cast<uint8_t>(i)};
    }
    for (size_t i = 0; i < N; i++) {
        const field_desc &r = f[i];
        if (r.kind != field_kind::record || off < r.offset || off - r.offset >= r.sub->size)
            continue;
        for (uint32_t j = 0; j < r.sub->n_fields; j++) {
            const field_desc &e = r.sub->fields[j];
            if (e.kind != field_kind::record && e.sent != sent_as::other_key &&
                e.offset == off - r.offset)
                return field_ref{static_cast<uint8_t>(i), static_cast<uint8_t>(j)};
        }
    }
    return rule_without_its_field();
}

template <class T, size_t N>
constexpr record_desc make_record(const field_desc (&f)[N]) {
    // Element records are copied into blocks aligned for a pointer.
    static_assert(alignof(T) <= alignof(void *),
                  "a record needs no more than a pointer's alignment");
    static_assert(N <= max_fields, "a description has at most max_fields fields");
    record_desc d{static_cast<uint32_t>(sizeof(T)),
                  f,
                  static_cast<uint32_t>(N),
                  keyed_fields(f),
                  owns_blocks(f),
                  {},
                  {},
                  {}};
    for (uint32_t c = 0; c < key_chains; c++)
        d.chain_first[c] = no_field;
    for (size_t i = N; i-- > 0;) {
        d.chain_next[i] = no_field;
        if (f[i].key.empty())
            continue;
        const size_t c = f[i].key.size() % key_chains;
        d.chain_next[i] = d.chain_first[c];
        d.chain_first[c] = static_cast<uint8_t>(i);
    }
    for (size_t i = 0; i < N; i++) {
        if (!f[i].ruled)
            continue;
        const field_rule &r = *f[i].rule;
        if (!r.announces && r.read_if == read_test::always)
            continue;
        if (r.announces && r.read_if != read_test::always)
            d.refs[i] = rule_without_its_field();
        d.refs[i] = field_at_offset(f, r.announces ? r.array_off : r.if_off);
    }
    return d;
}

// Never defined: a description builder calls it, in a constant expression,
// only when it is handed a description of another record, which makes that
// mistake a compile-time error.
field_desc description_of_another_record();

template <class T>
constexpr field_desc text_field(std::string_view key, size_t off, char *T::*) {
    return field_desc{key, field_kind::text, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc number_text_field(std::string_view key, size_t off, char *T::*) {
    return field_desc{key, field_kind::number_text, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc integer_field(std::string_view key, size_t off, int32_t T::*) {
    return field_desc{key, field_kind::integer, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T>
constexpr field_desc self_text_field(size_t off, char *T::*) {
    return field_desc{{}, field_kind::self_text, static_cast<uint32_t>(off), 0, nullptr};
}
template <class T, class R>
constexpr field_desc record_field(std::string_view key, size_t off, R T::*) {
    static_assert(std::is_class_v<R>, "an embedded record must be a struct member");
    return field_desc{key, field_kind::record, static_cast<uint32_t>(off), 0, &desc_of<R>::value};
}
// Fields of T itself that the message sends inside the object member `key`
// ("poiinfo" of a route's via point, "retData" of an audio object message):
// `part` describes them with their offsets in T.
template <class T>
constexpr field_desc object_field(std::string_view key, const record_desc &part) {
    return part.size == sizeof(T) ? field_desc{key, field_kind::record, 0, 0, &part}
                                  : description_of_another_record();
}
// An array whose elements are read as `elem` describes them (by default the
// element record's own description; another one for an element record that
// several messages read in shapes of their own).
template <class T, class E>
constexpr field_desc array_field(std::string_view key, size_t count_off, size_t off, int32_t T::*,
                                 E *T::*, const record_desc &elem = desc_of<E>::value) {
    return elem.size == sizeof(E) ? field_desc{key, field_kind::array, static_cast<uint32_t>(off),
                                               static_cast<uint32_t>(count_off), &elem}
                                  : description_of_another_record();
}

// The array entry `f`, sent as `how` says.
constexpr field_desc sent_field(field_desc f, sent_as how) {
    f.sent = how;
    return f;
}

// The entry `f`, with the rule `rule` beyond reading it.
constexpr field_desc ruled_field(field_desc f, const field_rule &rule) {
    f.ruled = true;
    f.rule = &rule;
    return f;
}

// How a family reports the failures of its parses: "[func][line]" and the
// report's tail, with the family's result (func: the message's parse
// operation).
struct family_desc {
    const char *name;                // vehicle, portal, audio or music
    int32_t missing_result;          // a required node missing or of another kind
    std::string_view missing_tail;   // its report
    int32_t no_memory_result;        // an element block that cannot be allocated
    std::string_view no_memory_tail; // its report
    std::string_view warning_lead;   // what stands between "[func][line]" and a warning
};

// Record members by offset. The offsets come from offsetof, so a field is
// aligned for its type; the casts go through void * because a char * cast
// would seem to raise the alignment on strict targets. Element blocks hang
// from typed pointer members (E *): they are read and written by copying
// the pointer's bytes, so that no member is ever accessed through an lvalue
// of another pointer type.
template <class F>
inline F &field_at(void *rec, uint32_t off) noexcept {
    return *static_cast<F *>(static_cast<void *>(static_cast<char *>(rec) + off));
}
template <class F>
inline const F &field_at(const void *rec, uint32_t off) noexcept {
    return *static_cast<const F *>(static_cast<const void *>(static_cast<const char *>(rec) + off));
}
inline void *load_pointer(const void *member) noexcept {
    void *p;
    std::memcpy(&p, member, sizeof p);
    return p;
}
inline void store_pointer(void *member, void *p) noexcept {
    std::memcpy(member, &p, sizeof p);
}
// The element block of an array field.
inline void *block_at(const void *rec, uint32_t off) noexcept {
    return load_pointer(static_cast<const char *>(rec) + off);
}

} // namespace vlox

// Entry builders: the member is named once, its key defaults to its name.
#define VLOX_TEXT(T, m) ::vlox::text_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_TEXT_KEY(T, m, key) ::vlox::text_field<T>(key, offsetof(T, m), &T::m)
#define VLOX_NUMBER_TEXT(T, m) ::vlox::number_text_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_INT(T, m) ::vlox::integer_field<T>(#m, offsetof(T, m), &T::m)
#define VLOX_SELF_TEXT(T, m) ::vlox::self_text_field<T>(offsetof(T, m), &T::m)
// An embedded record filled from its member object `m`.
#define VLOX_RECORD(T, m) ::vlox::record_field<T>(#m, offsetof(T, m), &T::m)
// An embedded record whose fields the message sends in the object that
// holds the record, not in a member object of its own (a header at the top
// level).
#define VLOX_RECORD_IN_PLACE(T, m) ::vlox::record_field<T>({}, offsetof(T, m), &T::m)
// Fields of T read from the member object `key`, as the description `part`
// (of T) lists them.
#define VLOX_OBJECT(T, key, part) ::vlox::object_field<T>(key, part)
#define VLOX_ARRAY(T, count, m)                                                                    \
    ::vlox::array_field<T>(#m, offsetof(T, count), offsetof(T, m), &T::count, &T::m)
// The same, with the elements in the shape `elem` (a description of the
// element record) rather than the element record's own description.
#define VLOX_ARRAY_OF(T, count, m, elem) VLOX_ARRAY_KEY_OF(T, count, m, #m, elem)
// The same, sent under a key of its own.
#define VLOX_ARRAY_KEY_OF(T, count, m, key, elem)                                                  \
    ::vlox::array_field<T>(key, offsetof(T, count), offsetof(T, m), &T::count, &T::m, elem)
// An array of one element, which the message sends as that element's object
// under `key`; its elements in the shape `elem`.
#define VLOX_ARRAY_AS_OBJECT(T, count, m, key, elem)                                               \
    ::vlox::sent_field(VLOX_ARRAY_KEY_OF(T, count, m, key, elem), ::vlox::sent_as::one_object)
// The array of the entry before, sent under `key` instead when the message
// lacks that one's key (or sends it as another kind).
#define VLOX_ARRAY_INSTEAD(T, count, m, key)                                                       \
    ::vlox::sent_field(                                                                            \
        ::vlox::array_field<T>(key, offsetof(T, count), offsetof(T, m), &T::count, &T::m),         \
        ::vlox::sent_as::other_key)
// The entry `entry`, with the rule `rule` (field_rule).
#define VLOX_RULED(entry, rule) ::vlox::ruled_field(entry, rule)

#endif
