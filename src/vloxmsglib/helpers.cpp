// Field extraction helpers and the generic record walkers built on them.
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

// Stores an owned copy of the `n` bytes at `src` into *field.
void copy_bytes(char **field, const char *src, size_t n, const char *reporter, int line) {
    // Every byte is written below, so the block needs no zero fill (which
    // the compiler turns into calloc, glibc's slow path without tcache).
    char *copy =
        n < static_cast<size_t>(INT32_MAX) ? static_cast<char *>(std::malloc(n + 1)) : nullptr;
    if (!copy) {
        std::printf("[%s][%d] Error, out of memory.\n", reporter, line);
        *field = nullptr;
        return;
    }
    std::memcpy(copy, src, n);
    copy[n] = '\0';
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

void yajl_tree_get_string_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    const node *v = vlox::tree_get(obj, key, vlox::node_string);
    if (v)
        vlox::copy_node_text(field, v);
    else
        *field = nullptr;
}

void yajl_tree_get_uint_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    const node *v = vlox::tree_get(obj, key, vlox::node_number);
    // Signed decimal of the 64-bit value, "0" when absent.
    char text[24];
    char *end = text + sizeof text;
    *--end = '\0';
    char *p = vlox::format_int64(end, v ? v->u.num : 0);
    size_t n = static_cast<size_t>(end - p) + 1;
    auto *copy = static_cast<char *>(std::malloc(n));
    if (!copy) {
        std::printf("[%s][%d] Error, out of memory.\n", __func__, __LINE__);
        *field = nullptr;
        return;
    }
    std::memcpy(copy, p, n);
    *field = copy;
}

void yajl_tree_get_int(const node *obj, std::string_view key, int32_t *field) noexcept {
    const node *v = vlox::tree_get(obj, key, vlox::node_number);
    // The low 32 bits of the 64-bit value, without range check.
    *field = v ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v->u.num))) : 0;
}

namespace vlox {

int32_t report_error(const char *func, int line) noexcept {
    std::printf("[%s][%d] Error\n", func, line);
    return VLOX_ERR_NO_TYPE;
}

void *alloc_block(uint32_t count, uint32_t size) noexcept {
    uint64_t bytes = static_cast<uint64_t>(count) * size;
    if (bytes > static_cast<uint64_t>(INT32_MAX))
        return nullptr;
    return __zalloc(static_cast<int32_t>(bytes));
}

fill_status fill_record(const node *obj, void *rec, const record_desc &d) noexcept {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.manual)
            continue;
        switch (f.kind) {
        case field_kind::text:
            yajl_tree_get_string_and_copy(obj, f.key, &field_at<char *>(rec, f.offset));
            break;
        case field_kind::number_text:
            yajl_tree_get_uint_and_copy(obj, f.key, &field_at<char *>(rec, f.offset));
            break;
        case field_kind::integer:
            yajl_tree_get_int(obj, f.key, &field_at<int32_t>(rec, f.offset));
            break;
        case field_kind::self_text:
            if (obj && obj->kind == node_string)
                copy_node_text(&field_at<char *>(rec, f.offset), obj);
            break;
        case field_kind::record: {
            const node *sub = tree_get(obj, f.key, node_object);
            if (sub &&
                fill_record(sub, static_cast<char *>(rec) + f.offset, *f.sub) != fill_status::ok)
                return fill_status::no_memory;
            break;
        }
        case field_kind::array: {
            const node *arr = tree_get(obj, f.key, node_array);
            if (arr &&
                fill_array_node_at(arr, &field_at<int32_t>(rec, f.count_off),
                                   static_cast<char *>(rec) + f.offset, *f.sub) != fill_status::ok)
                return fill_status::no_memory;
            break;
        }
        }
    }
    return fill_status::ok;
}

fill_status fill_elements(const node *arr, void *block, uint32_t count,
                          const record_desc &elem) noexcept {
    char *rec = static_cast<char *>(block);
    const node *e = arr->u.first;
    for (uint32_t i = 0; i < count && e; i++, e = e->next, rec += elem.size) {
        if (fill_record(e, rec, elem) != fill_status::ok)
            return fill_status::no_memory;
    }
    return fill_status::ok;
}

fill_status fill_block_at(const node *arr, int32_t *count, void *block,
                          const record_desc &elem) noexcept {
    *count = static_cast<int32_t>(arr->len);
    void *b = alloc_block(arr->len, elem.size);
    if (!b)
        return fill_status::no_memory;
    store_pointer(block, b);
    return fill_elements(arr, b, arr->len, elem);
}

fill_status fill_array_node_at(const node *arr, int32_t *count, void *block,
                               const record_desc &elem) noexcept {
    if (arr->len == 0) {
        *count = 0;
        return fill_status::ok;
    }
    return fill_block_at(arr, count, block, elem);
}

void free_record(void *rec, const record_desc &d) noexcept {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        switch (f.kind) {
        case field_kind::text:
        case field_kind::number_text:
        case field_kind::self_text:
            vlox_free(field_at<char *>(rec, f.offset));
            break;
        case field_kind::integer:
            break;
        case field_kind::record:
            free_record(static_cast<char *>(rec) + f.offset, *f.sub);
            break;
        case field_kind::array: {
            void *block = block_at(rec, f.offset);
            if (!block)
                break;
            int32_t count = field_at<int32_t>(rec, f.count_off);
            char *e = static_cast<char *>(block);
            for (int32_t j = 0; j < count; j++, e += f.sub->size)
                free_record(e, *f.sub);
            vlox_free(block);
            break;
        }
        }
    }
}

} // namespace vlox
