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

int32_t report_malloc_failed(const char *func, int line) noexcept {
    report_at(func, line, ", malloc failed");
    return VLOX_ERR_NOMEM;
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

// ---------------------------------------------------------------------------
// Element blocks
// ---------------------------------------------------------------------------
//
// Why blocks of more than small_request bytes are held in pieces while a
// message is filled: at the start of a fill, malloc's fast lists hold the
// texts the previous record freed, and a large request would merge them all
// before the fill's own text copies could reuse them (small_request says
// more). Every large block of the record is therefore asked for once the
// whole record is filled (settle_blocks), after all its texts: asked for
// as each block was closed, the first of the 200 blocks of 24 periods
// inside a 200-city weather report merged the lists while nearly all the
// report's texts were still to come, and the call took 5% more
// instructions (x86-64). Another C library loses one copy of each large
// block.

struct block_piece {
    block_piece *next;
    uint32_t records; // records in this piece
    uint32_t count;   // the first piece: records of the whole block
};

namespace {

constexpr size_t piece_header =
    (sizeof(block_piece) + alignof(void *) - 1) & ~(alignof(void *) - 1);

// Blocks of up to this size are what glibc's malloc keeps in its fast
// lists when they are freed (128-byte chunks on 64-bit hosts, 64 on 32-bit
// targets): it never merges them with the free memory around them.
constexpr size_t fast_request = 15 * sizeof(void *);

bool large(uint32_t count, uint32_t size) {
    uint64_t bytes = uint64_t{count} * size;
    return bytes > small_request && bytes <= static_cast<uint64_t>(INT32_MAX);
}

char *records_of(block_piece *p) {
    return reinterpret_cast<char *>(p) + piece_header;
}

// The pieces that a member refers to, or null for a heap block (or none).
block_piece *pieces_of(void *block) {
    auto bits = reinterpret_cast<uintptr_t>(block);
    return bits & 1 ? reinterpret_cast<block_piece *>(bits & ~uintptr_t{1}) : nullptr;
}

void *tagged(block_piece *first) {
    return reinterpret_cast<void *>(reinterpret_cast<uintptr_t>(first) | 1);
}

// A new piece for up to `n` records of `size` bytes, linked after `last`
// (or first); null on exhaustion.
block_piece *new_piece(block_piece *last, uint32_t n, uint32_t size) {
    auto *p = static_cast<block_piece *>(std::malloc(piece_header + size_t{n} * size));
    if (!p)
        return nullptr;
    p->next = nullptr;
    p->records = 0;
    p->count = 0;
    if (last)
        last->next = p;
    return p;
}

void release(void *rec, const record_desc &d);

// Releases the records of the pieces and the pieces.
void release_pieces(block_piece *p, const record_desc &elem) {
    while (p) {
        block_piece *next = p->next;
        char *e = records_of(p);
        for (uint32_t i = 0; i < p->records; i++, e += elem.size)
            release(e, elem);
        std::free(p);
        p = next;
    }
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
    if (first_) {
        piece_->records = used_;
        release_pieces(first_, elem_);
    } else if (records_) {
        char *e = records_;
        for (uint32_t i = 0; i < used_; i++, e += elem_.size)
            release(e, elem_);
        std::free(records_);
    }
}

bool element_block::add_piece() noexcept {
    uint32_t left = count_ - allotted_;
    size_t fit = (small_request - piece_header) / elem_.size;
    uint32_t n = fit == 0 ? 1 : fit < left ? static_cast<uint32_t>(fit) : left;
    block_piece *p = new_piece(piece_, n, elem_.size);
    if (!p)
        return false;
    std::memset(records_of(p), 0, size_t{n} * elem_.size);
    if (piece_)
        piece_->records = used_;
    else
        first_ = p;
    first_->count = count_;
    allotted_ += n;
    piece_ = p;
    records_ = records_of(p);
    in_piece_ = n;
    used_ = 0;
    return true;
}

void *element_block::next_piece() noexcept {
    if (!piece_ || allotted_ == count_ || !add_piece())
        return nullptr;
    return next();
}

fill_status element_block::close(void *member) noexcept {
    if (!records_)
        return fill_status::no_memory;
    if (first_) {
        piece_->records = used_;
        store_pointer(member, tagged(first_));
    } else {
        store_pointer(member, records_);
    }
    first_ = piece_ = nullptr;
    records_ = nullptr;
    return fill_status::ok;
}

namespace {

fill_status settle(void *rec, const record_desc &d);

// The records of a block (heap block or pieces) in turn; stops at the first
// for which `f` gives false.
template <class F>
bool each_record(void *block, int32_t count, const record_desc &elem, F f) {
    if (block_piece *p = pieces_of(block)) {
        for (; p; p = p->next) {
            char *e = records_of(p);
            for (uint32_t i = 0; i < p->records; i++, e += elem.size) {
                if (!f(e))
                    return false;
            }
        }
        return true;
    }
    char *e = static_cast<char *>(block);
    for (int32_t i = 0; i < count; i++, e += elem.size) {
        if (!f(e))
            return false;
    }
    return true;
}

// The heap block of a block in pieces, its records copied in order and the
// records not reached (when its fill stopped early) zero-filled; the pieces
// are freed. Null on exhaustion (the pieces stay).
void *join_pieces(block_piece *first, const record_desc &elem) {
    const size_t bytes = size_t{first->count} * elem.size;
    auto *block = static_cast<char *>(std::malloc(bytes > 0 ? bytes : 1));
    if (!block)
        return nullptr;
    char *to = block;
    for (block_piece *p = first; p;) {
        block_piece *next = p->next;
        size_t n = size_t{p->records} * elem.size;
        std::memcpy(to, records_of(p), n);
        to += n;
        std::free(p);
        p = next;
    }
    std::memset(to, 0, static_cast<size_t>(block + bytes - to));
    return block;
}

fill_status settle(void *rec, const record_desc &d) {
    if (!d.has_blocks)
        return fill_status::ok;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.kind == field_kind::record) {
            if (settle(static_cast<char *>(rec) + f.offset, *f.sub) != fill_status::ok)
                return fill_status::no_memory;
        } else if (f.kind == field_kind::array && f.sent != sent_as::other_key) {
            void *member = static_cast<char *>(rec) + f.offset;
            void *block = load_pointer(member);
            if (!block)
                continue;
            // Innermost first: the records hold their own blocks' addresses.
            if (f.sub->has_blocks &&
                !each_record(block, field_at<int32_t>(rec, f.count_off), *f.sub,
                             [&](void *e) { return settle(e, *f.sub) == fill_status::ok; }))
                return fill_status::no_memory;
            if (block_piece *p = pieces_of(block)) {
                void *heap = join_pieces(p, *f.sub);
                if (!heap)
                    return fill_status::no_memory;
                store_pointer(member, heap);
            }
        }
    }
    return fill_status::ok;
}

// Takes every large heap block of the record back into pieces of fast-list
// size, and frees it, before any text of the record is freed. The record's
// large blocks were the last blocks its fill asked for, side by side, often
// at the top of the heap: freed after their texts, they would be merged
// with each other and the free memory around them, and a free that merges
// to 64 KB or more makes glibc's malloc merge its fast lists, where those
// texts now wait for the next call's text copies (freed after their texts,
// a 300-city portal list took 8% more instructions per call, a list of
// 3,000 teams 7%; x86-64). Blocks freed in fast-list pieces are never
// merged. Without memory for the copy a block stays as it is and goes
// after its texts.
void take_apart(void *rec, const record_desc &d) {
    if (!d.has_blocks)
        return;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.kind == field_kind::record) {
            take_apart(static_cast<char *>(rec) + f.offset, *f.sub);
            continue;
        }
        if (f.kind != field_kind::array || f.sent == sent_as::other_key)
            continue;
        void *member = static_cast<char *>(rec) + f.offset;
        void *block = load_pointer(member);
        const int32_t count = field_at<int32_t>(rec, f.count_off);
        const size_t per_piece = (fast_request - piece_header) / f.sub->size;
        if (block && !pieces_of(block) && count > 0 && per_piece > 0 &&
            large(static_cast<uint32_t>(count), f.sub->size)) {
            block_piece *first = nullptr, *last = nullptr;
            const char *from = static_cast<const char *>(block);
            for (uint32_t left = static_cast<uint32_t>(count); left > 0;) {
                uint32_t n = left < per_piece ? left : static_cast<uint32_t>(per_piece);
                block_piece *p = new_piece(last, n, f.sub->size);
                if (!p)
                    break;
                std::memcpy(records_of(p), from, size_t{n} * f.sub->size);
                p->records = n;
                first = first ? first : p;
                last = p;
                from += size_t{n} * f.sub->size;
                left -= n;
            }
            if (from == static_cast<const char *>(block) +
                            size_t{static_cast<uint32_t>(count)} * f.sub->size) {
                first->count = static_cast<uint32_t>(count);
                vlox_free(block);
                block = tagged(first);
                store_pointer(member, block);
            } else {
                for (block_piece *p = first; p;) {
                    block_piece *next = p->next;
                    std::free(p);
                    p = next;
                }
            }
        }
        if (block && f.sub->has_blocks)
            each_record(block, count, *f.sub, [&](void *e) {
                take_apart(e, *f.sub);
                return true;
            });
    }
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
        case field_kind::array: {
            // An entry of another key for the array before it holds nothing
            // of its own.
            if (f.sent == sent_as::other_key)
                break;
            void *block = block_at(rec, f.offset);
            if (block_piece *p = pieces_of(block)) {
                release_pieces(p, *f.sub);
            } else if (block) {
                each_record(block, field_at<int32_t>(rec, f.count_off), *f.sub, [&](void *e) {
                    release(e, *f.sub);
                    return true;
                });
                vlox_free(block);
            }
            break;
        }
        }
    }
}

} // namespace

fill_status settle_blocks(void *rec, const record_desc &d) noexcept {
    return settle(rec, d);
}

void free_record(void *rec, const record_desc &d) noexcept {
    take_apart(rec, d);
    release(rec, d);
}

void free_array(void *rec, const field_desc &f) noexcept {
    const record_desc one{0, &f, 1, 0, true};
    free_record(rec, one);
    store_pointer(static_cast<char *>(rec) + f.offset, nullptr);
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

} // namespace vlox
