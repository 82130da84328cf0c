// The document tree: the parsed JSON text of one call, built on YAJL's event
// parser (tree.cpp).
#ifndef VLOXMSG_TREE_H
#define VLOXMSG_TREE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    // A number's 64-bit value (number_of) fills `u` where that is eight
    // bytes; on a 32-bit target its high word takes the place of `len`, so
    // that a node is five words there, not six.
    union {
        uint32_t len;      // string length, or number of children of a container
        uint32_t num_high; // node_number on a 32-bit target: the value's high word
    };
    union {
        const char *str;  // node_string
        uint32_t num_low; // node_number on a 32-bit target: the value's low word
        node *first;      // node_object, node_array: first child
    } u;
};

constexpr bool number_in_u = sizeof(node::u) >= sizeof(int64_t);

// Stores the 64-bit integer value of a number node.
inline void set_number(node *n, int64_t v) noexcept {
    if constexpr (number_in_u) {
        std::memcpy(&n->u, &v, sizeof v);
    } else {
        n->num_high = static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32);
        n->u.num_low = static_cast<uint32_t>(v);
    }
}

// The 64-bit integer value of a number node.
inline int64_t number_of(const node *n) noexcept {
    if constexpr (number_in_u) {
        int64_t v;
        std::memcpy(&v, &n->u, sizeof v);
        return v;
    } else {
        return static_cast<int64_t>(uint64_t{n->num_high} << 32 | n->u.num_low);
    }
}

class tree;

// Outcome of a tree parse.
enum class tree_status { ok, syntax, no_memory };

// The parser's verbose error text is cut to this many bytes.
constexpr size_t max_error_len = 1023;

// Parses `len` bytes of JSON text into a tree, with comments allowed and
// string validation off, accepting and rejecting exactly what YAJL's own
// parse of the whole text does. On `ok` `*out` owns the tree; on `syntax` it
// owns a tree that holds only the parser's verbose error text (tree_error);
// either way release it with tree_free. On `no_memory` nothing stays
// allocated and `*out` is untouched.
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

// Looks `key` up in an object node: the first member with that key, if its
// value has the wanted kind. Null for a null node, a node that is not an
// object, a missing key or a value of another kind.
const node *tree_get(const node *obj, std::string_view key, node_kind kind) noexcept;

// The low 32 bits of a number node's value; 0 for a null node.
inline int32_t low_32_bits(const node *num) noexcept {
    return num ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(number_of(num))))
               : 0;
}

} // namespace vlox

#endif
