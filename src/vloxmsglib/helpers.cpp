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
        vlox::report_at(reporter, line, " Error, out of memory.");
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
        vlox::report_at("yajl_tree_get_uint_and_copy", __LINE__, " Error, out of memory.");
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
    report_at(func, line, " Error");
    return VLOX_ERR_NO_TYPE;
}

void *alloc_block(uint32_t count, uint32_t size) noexcept {
    uint64_t bytes = static_cast<uint64_t>(count) * size;
    if (bytes > static_cast<uint64_t>(INT32_MAX))
        return nullptr;
    return __zalloc(static_cast<int32_t>(bytes));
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

namespace {

void release(void *rec, const record_desc &d);

// Whether a block of `count` records of `size` bytes is a large request
// for malloc. At the start of a fill, malloc's fast lists hold the texts
// the previous record freed; a large request would merge them all before
// the fill's own text copies could reuse them (small_request says more). A
// large block is therefore filled in pieces below that size and asked for
// when it is closed, after the texts inside it (a net cross search of 50
// took 11% fewer instructions, a 300-city portal list 11%). Another C
// library loses one copy of the block.
bool large(uint32_t count, uint32_t size) {
    uint64_t bytes = uint64_t{count} * size;
    return bytes > small_request && bytes <= static_cast<uint64_t>(INT32_MAX);
}

} // namespace

// A piece of a large block: its header, then as many records as fit below
// small_request bytes (one at least).
struct element_block::piece {
    piece *next;
    uint32_t records;
};

namespace {

constexpr size_t piece_header =
    (sizeof(void *) + sizeof(uint32_t) + alignof(std::max_align_t) - 1) &
    ~(alignof(std::max_align_t) - 1);

uint32_t records_per_piece(uint32_t size) {
    size_t n = (small_request - piece_header) / size;
    return n > 0 ? static_cast<uint32_t>(n) : 1;
}

} // namespace

element_block::element_block(uint32_t count, const record_desc &elem) noexcept
    : elem_(elem), count_(count) {
    if (large(count, elem.size)) {
        add_piece();
    } else {
        records_ = static_cast<char *>(alloc_block(count, elem.size));
        in_piece_ = records_ ? count : 0;
    }
}

// Unless the block was closed: what its records own is released with them.
element_block::~element_block() {
    if (piece_) {
        release_pieces(true);
    } else if (records_) {
        char *e = records_;
        for (uint32_t i = 0; i < used_; i++, e += elem_.size)
            release(e, elem_);
        std::free(records_);
    }
}

bool element_block::add_piece() noexcept {
    uint32_t left = count_ - handed_ - used_;
    uint32_t n = records_per_piece(elem_.size);
    auto *p =
        static_cast<piece *>(std::malloc(piece_header + size_t{n < left ? n : left} * elem_.size));
    if (!p)
        return false;
    p->next = nullptr;
    p->records = 0;
    if (piece_) {
        piece_->records = used_;
        piece_->next = p;
    } else {
        first_ = p;
    }
    handed_ += used_;
    used_ = 0;
    piece_ = p;
    records_ = reinterpret_cast<char *>(p) + piece_header;
    in_piece_ = n < left ? n : left;
    return true;
}

void *element_block::next_piece() noexcept {
    if (!piece_ || handed_ + used_ == count_ || !add_piece())
        return nullptr;
    return next();
}

void element_block::release_pieces(bool records) noexcept {
    piece_->records = used_;
    for (piece *p = first_; p;) {
        piece *next = p->next;
        if (records) {
            char *e = reinterpret_cast<char *>(p) + piece_header;
            for (uint32_t i = 0; i < p->records; i++, e += elem_.size)
                release(e, elem_);
        }
        std::free(p);
        p = next;
    }
    first_ = piece_ = nullptr;
    records_ = nullptr;
}

fill_status element_block::close(void *member) noexcept {
    if (!piece_) {
        if (!records_)
            return fill_status::no_memory;
        store_pointer(member, records_);
        records_ = nullptr;
        return fill_status::ok;
    }
    const size_t bytes = size_t{count_} * elem_.size;
    auto *block = static_cast<char *>(std::malloc(bytes));
    if (!block) {
        release_pieces(true);
        return fill_status::no_memory;
    }
    piece_->records = used_;
    char *to = block;
    for (piece *p = first_; p; p = p->next) {
        size_t n = size_t{p->records} * elem_.size;
        std::memcpy(to, reinterpret_cast<char *>(p) + piece_header, n);
        to += n;
    }
    std::memset(to, 0, static_cast<size_t>(block + bytes - to));
    release_pieces(false);
    store_pointer(member, block);
    return fill_status::ok;
}

fill_status fill_elements(const node *arr, element_block &block) noexcept {
    for (const node *e = arr->u.first; e; e = e->next) {
        void *rec = block.next();
        if (!rec || fill_record(e, rec, block.elem()) != fill_status::ok)
            return fill_status::no_memory;
    }
    return fill_status::ok;
}

fill_status fill_block_at(const node *arr, int32_t *count, void *member,
                          const record_desc &elem) noexcept {
    *count = static_cast<int32_t>(arr->len);
    element_block block(arr->len, elem);
    if (!block.opened())
        return fill_status::no_memory;
    fill_status st = fill_elements(arr, block);
    if (block.close(member) != fill_status::ok)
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

// Releases the elements of a block, then the block.
void release_block(void *block, int32_t count, const record_desc &elem) {
    char *e = static_cast<char *>(block);
    for (int32_t j = 0; j < count; j++, e += elem.size)
        release(e, elem);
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
