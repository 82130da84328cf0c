// The field extraction helpers: the zero-filling allocator, the release, the
// text copies and the stores of each value kind.
#include "vloxmsg_internal.h"

#include <cstdlib>
#include <cstring>

using vlox::node;

void *__zalloc(int32_t size) noexcept {
    if (size < 0)
        return nullptr;
    // At least one byte: C lets malloc give null for zero bytes, and a
    // block of no elements must still be a distinct non-null block.
    void *p = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (p)
        std::memset(p, 0, static_cast<size_t>(size));
    return p;
}

void vlox_free(void *p) noexcept {
    if (p)
        std::free(p);
}

namespace {

// A record's text of `n` bytes: a block of whole words (vlox::text_block),
// its last word zero before the text and its NUL are copied in; null on
// exhaustion. The block needs no zero fill of its own (which the compiler
// would turn into calloc, glibc's slow path without tcache).
char *text_copy(const char *src, size_t n) {
    if (n >= static_cast<size_t>(INT32_MAX))
        return nullptr;
    const size_t size = vlox::text_block(n + 1);
    auto *copy = static_cast<char *>(std::malloc(size));
    if (!copy)
        return nullptr;
    std::memset(copy + size - sizeof(vlox::text_word), 0, sizeof(vlox::text_word));
    *vlox::copy_short(copy, src, n) = '\0';
    return copy;
}

// Stores an owned copy of the `n` bytes at `src` into *field.
void copy_bytes(char **field, const char *src, size_t n, const char *reporter, int line) {
    char *copy = text_copy(src, n);
    if (!copy)
        vlox::report_at(reporter, line, " Error, out of memory.");
    *field = copy;
}

} // namespace

void my_strcpy(char **field, const char *src) noexcept {
    if (!src)
        return;
    copy_bytes(field, src, std::strlen(src), __func__, __LINE__);
}

void vlox::copy_node_text(char **field, const node *str) noexcept {
    // Tree strings carry their length and are already cut at a NUL.
    copy_bytes(field, str->u.str, str->len, "my_strcpy", __LINE__);
}

// The field helpers' stores, from the member that the lookup found (null
// when absent or of another kind).

void vlox::store_text(const node *v, char **field) noexcept {
    if (v)
        vlox::copy_node_text(field, v);
    else
        *field = nullptr;
}

void vlox::store_number_text(const node *v, char **field) noexcept {
    // Signed decimal of the 64-bit value, "0" when absent.
    char text[24];
    char *end = text + sizeof text;
    *--end = '\0';
    char *p = vlox::format_int64(end, v ? v->u.num : 0);
    char *copy = text_copy(p, static_cast<size_t>(end - p));
    if (!copy)
        vlox::report_at("yajl_tree_get_uint_and_copy", __LINE__, " Error, out of memory.");
    *field = copy;
}

void vlox::store_int(const node *v, int32_t *field) noexcept {
    // The low 32 bits of the 64-bit value, without range check.
    *field = vlox::low_32_bits(v);
}

void yajl_tree_get_string_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    vlox::store_text(vlox::tree_get(obj, key, vlox::node_string), field);
}

void yajl_tree_get_uint_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    vlox::store_number_text(vlox::tree_get(obj, key, vlox::node_number), field);
}

void yajl_tree_get_int(const node *obj, std::string_view key, int32_t *field) noexcept {
    vlox::store_int(vlox::tree_get(obj, key, vlox::node_number), field);
}

int32_t vlox::report_failure(const char *func, int line, std::string_view tail,
                             int32_t result) noexcept {
    report_at(func, line, tail);
    return result;
}
