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

void my_strcpy(char **field, const char *src) noexcept {
    if (!src)
        return;
    char *copy = vlox::text_copy(src, std::strlen(src));
    if (!copy)
        vlox::report_at(__func__, __LINE__, " Error, out of memory.");
    *field = copy;
}

void vlox::report_text_exhausted() noexcept {
    report_at("my_strcpy", __LINE__, " Error, out of memory.");
}

void vlox::store_number_text(const node *v, char **field) noexcept {
    // Signed decimal of the 64-bit value, "0" when absent.
    char text[24];
    char *end = text + sizeof text;
    *--end = '\0';
    char *p = vlox::format_int64(end, v ? vlox::number_of(v) : 0);
    char *copy = vlox::text_copy(p, static_cast<size_t>(end - p));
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
