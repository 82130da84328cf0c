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
    *vlox::copy_short(copy, src, n) = '\0';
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

namespace {

// The field helpers' stores, from the member that the lookup found (null
// when absent or of another kind).

void store_text(const node *v, char **field) {
    if (v)
        vlox::copy_node_text(field, v);
    else
        *field = nullptr;
}

void store_number_text(const node *v, char **field) {
    // Signed decimal of the 64-bit value, "0" when absent.
    char text[24];
    char *end = text + sizeof text;
    *--end = '\0';
    char *p = vlox::format_int64(end, v ? v->u.num : 0);
    size_t n = static_cast<size_t>(end - p) + 1;
    auto *copy = static_cast<char *>(std::malloc(n));
    if (!copy) {
        std::printf("[%s][%d] Error, out of memory.\n", "yajl_tree_get_uint_and_copy", __LINE__);
        *field = nullptr;
        return;
    }
    std::memcpy(copy, p, n);
    *field = copy;
}

void store_int(const node *v, int32_t *field) {
    // The low 32 bits of the 64-bit value, without range check.
    *field = v ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v->u.num))) : 0;
}

} // namespace

void yajl_tree_get_string_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    store_text(vlox::tree_get(obj, key, vlox::node_string), field);
}

void yajl_tree_get_uint_and_copy(const node *obj, std::string_view key, char **field) noexcept {
    store_number_text(vlox::tree_get(obj, key, vlox::node_number), field);
}

void yajl_tree_get_int(const node *obj, std::string_view key, int32_t *field) noexcept {
    store_int(vlox::tree_get(obj, key, vlox::node_number), field);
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

void *copy_block(const void *src, uint32_t count, uint32_t size) noexcept {
    uint64_t bytes = static_cast<uint64_t>(count) * size;
    if (bytes > static_cast<uint64_t>(INT32_MAX))
        return nullptr;
    // At least one byte, as __zalloc asks.
    void *p = std::malloc(bytes > 0 ? static_cast<size_t>(bytes) : 1);
    if (p)
        std::memcpy(p, src, static_cast<size_t>(bytes));
    return p;
}

namespace {

// Records of up to this many fields have their members matched in one pass.
constexpr uint32_t max_matched_fields = 64;

// Whether member `m` has the key that field `f` reads.
bool reads(const field_desc &f, const node *m) {
    return !f.manual && f.key.size() == m->key_len && !f.key.empty() &&
           same_bytes(m->key, f.key.data(), f.key.size());
}

// For every field of `d` that reads a key, the member of the object `obj`
// that a lookup of the key finds: the first member with that key, whatever
// its kind. One pass over the members serves every field, where a lookup
// per field would walk the members once for each. Senders mostly write the
// members in the order the fields are read, so each member is tried first
// against the field after the last one matched; the pass ends as soon as
// every field has its member. No two fields of a description read the same
// key (the description tests check it).
void match_members(const node *obj, const record_desc &d, const node **found) {
    for (uint32_t i = 0; i < d.n_fields; i++)
        found[i] = nullptr;
    uint32_t wanted = d.n_keyed;
    uint32_t next = 0;
    for (const node *m = obj->u.first; m && wanted > 0; m = m->next) {
        for (uint32_t k = 0; k < d.n_fields; k++) {
            uint32_t i = next + k < d.n_fields ? next + k : next + k - d.n_fields;
            if (!found[i] && reads(d.fields[i], m)) {
                found[i] = m;
                wanted--;
                next = i + 1 < d.n_fields ? i + 1 : 0;
                break;
            }
        }
    }
}

// The member found for a field, if it has the kind the field reads.
const node *of_kind(const node *m, node_kind kind) {
    return m && m->kind == kind ? m : nullptr;
}

} // namespace

// The fields are filled in the description's order, whatever the members'
// order, so that the allocations come in the order of the fields.
fill_status fill_record(const node *obj, void *rec, const record_desc &d) noexcept {
    const node *matched[max_matched_fields];
    const bool one_pass = obj && obj->kind == node_object && d.n_fields <= max_matched_fields;
    if (one_pass)
        match_members(obj, d, matched);
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.manual)
            continue;
        // The member this field reads, of the wanted kind, or null.
        auto member = [&](node_kind kind) {
            return one_pass ? of_kind(matched[i], kind) : tree_get(obj, f.key, kind);
        };
        switch (f.kind) {
        case field_kind::text:
            store_text(member(node_string), &field_at<char *>(rec, f.offset));
            break;
        case field_kind::number_text:
            store_number_text(member(node_number), &field_at<char *>(rec, f.offset));
            break;
        case field_kind::integer:
            store_int(member(node_number), &field_at<int32_t>(rec, f.offset));
            break;
        case field_kind::self_text:
            if (obj && obj->kind == node_string)
                copy_node_text(&field_at<char *>(rec, f.offset), obj);
            break;
        case field_kind::record: {
            const node *sub = member(node_object);
            if (sub &&
                fill_record(sub, static_cast<char *>(rec) + f.offset, *f.sub) != fill_status::ok)
                return fill_status::no_memory;
            break;
        }
        case field_kind::array: {
            const node *arr = member(node_array);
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

namespace {

// Element blocks of this size or more are what glibc's malloc calls large
// requests (chunks of 1 KB or more on 64-bit hosts, 512 B on 32-bit ones,
// less their header). Before it serves one, it merges every small block in
// its fast lists; at the start of a fill those hold the texts the previous
// record freed, which the fill's own text copies would otherwise reuse at
// once, and after the merge each of them takes malloc's slow path. A large
// block is therefore filled in the tree's arena first and gets its heap
// block after all the texts inside it are copied (a net cross search of 50
// took 11% fewer instructions, a 300-city portal list 11%). Another C
// library loses only a copy of the block.
//
// Blocks inside such a block are allocated as they come. Filled in the
// arena too, they would get their heap blocks side by side at the end, and
// freeing them one after another merges them past 64 KB, which merges the
// texts freed between them as well (a 200-city weather report took 6% more
// instructions that way).
constexpr uint64_t large_block = 120 * sizeof(void *);

bool large(uint32_t count, uint32_t size) {
    uint64_t bytes = uint64_t{count} * size;
    return bytes >= large_block && bytes <= static_cast<uint64_t>(INT32_MAX);
}

void release(void *rec, const record_desc &d);

} // namespace

void *open_block(uint32_t count, const record_desc &elem) noexcept {
    fill_arena *a = large(count, elem.size) ? current_fill_arena() : nullptr;
    if (a && !a->open) {
        a->open = tree_scratch(a->t, size_t{count} * elem.size);
        if (a->open)
            return a->open;
    }
    return alloc_block(count, elem.size);
}

fill_status close_block(void *records, uint32_t count, const record_desc &elem,
                        void *member) noexcept {
    fill_arena *a = current_fill_arena();
    if (!a || !records || records != a->open) {
        store_pointer(member, records);
        return fill_status::ok;
    }
    a->open = nullptr;
    void *heap = copy_block(records, count, elem.size);
    if (!heap) {
        auto *e = static_cast<char *>(records);
        for (uint32_t i = 0; i < count; i++, e += elem.size)
            release(e, elem);
        return fill_status::no_memory;
    }
    store_pointer(member, heap);
    return fill_status::ok;
}

fill_status fill_block_at(const node *arr, int32_t *count, void *block,
                          const record_desc &elem) noexcept {
    *count = static_cast<int32_t>(arr->len);
    void *b = open_block(arr->len, elem);
    if (!b)
        return fill_status::no_memory;
    fill_status st = fill_elements(arr, b, arr->len, elem);
    if (close_block(b, arr->len, elem, block) != fill_status::ok)
        return fill_status::no_memory;
    return st;
}

fill_status fill_array_node_at(const node *arr, int32_t *count, void *block,
                               const record_desc &elem) noexcept {
    if (arr->len == 0) {
        *count = 0;
        return fill_status::ok;
    }
    return fill_block_at(arr, count, block, elem);
}

namespace {

// Releases the elements of a block and the block. A large block goes
// first, from a copy in the thread's cached block when that is large
// enough: freed after its texts, it could make glibc's malloc merge them
// all (a free that merges to 64 KB does), which would cost the next call
// their quick reuse.
void release_block(void *block, int32_t count, const record_desc &elem) {
    uint64_t bytes = count > 0 ? uint64_t{static_cast<uint32_t>(count)} * elem.size : 0;
    spare_block copy =
        bytes >= large_block ? cache_take(static_cast<size_t>(bytes)) : spare_block{nullptr, 0};
    char *e = static_cast<char *>(block);
    if (copy.block) {
        std::memcpy(copy.block, block, static_cast<size_t>(bytes));
        vlox_free(block);
        e = static_cast<char *>(copy.block);
    }
    for (int32_t j = 0; j < count; j++, e += elem.size)
        release(e, elem);
    if (copy.block)
        cache_put(copy.block, copy.size);
    else
        vlox_free(block);
}

void release(void *rec, const record_desc &d) {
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
            release(static_cast<char *>(rec) + f.offset, *f.sub);
            break;
        case field_kind::array:
            // An entry of another key for the array before it holds nothing
            // of its own.
            if (f.sent == sent_as::other_key)
                break;
            if (void *block = block_at(rec, f.offset))
                release_block(block, field_at<int32_t>(rec, f.count_off), *f.sub);
            break;
        }
    }
}

} // namespace

void free_record(void *rec, const record_desc &d) noexcept {
    release(rec, d);
}

} // namespace vlox
