// Element blocks in pieces and their settling (heap_order.h).
//
// A block of more than small_request bytes is held, while its message is
// filled, in pieces below that size; its member holds the address of its
// first piece with the lowest bit set. settle_blocks replaces each by one
// heap block once the record is filled, and release_block frees either
// form.
#include "heap_order.h"

#include "vloxmsg_internal.h"

#include <cstdlib>
#include <cstring>

namespace vlox {

void *alloc_block(uint32_t count, uint32_t size) noexcept {
    uint64_t bytes = static_cast<uint64_t>(count) * size;
    if (bytes > static_cast<uint64_t>(INT32_MAX))
        return nullptr;
    return __zalloc(static_cast<int32_t>(bytes));
}

struct block_piece {
    block_piece *next;
    uint32_t records; // records in this piece
    uint32_t count;   // the first piece: records of the whole block
};

namespace {

constexpr size_t piece_header =
    (sizeof(block_piece) + alignof(void *) - 1) & ~(alignof(void *) - 1);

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

// Releases the records of the pieces and the pieces.
void release_pieces(block_piece *p, const record_desc &elem, record_release release) {
    while (p) {
        block_piece *next = p->next;
        char *e = records_of(p);
        for (uint32_t i = 0; i < p->records; i++, e += elem.size)
            release(e, elem);
        std::free(p);
        p = next;
    }
}

void release_records(char *block, uint32_t n, const record_desc &elem, record_release release) {
    for (uint32_t i = 0; i < n; i++, block += elem.size)
        release(block, elem);
}

// What an element block that was not closed releases its records with: the
// walk's own release (walk.cpp).
void release_unclosed(void *rec, const record_desc &d) {
    free_record(rec, d);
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

element_block::~element_block() {
    if (first_) {
        piece_->records = used_;
        release_pieces(first_, elem_, release_unclosed);
    } else if (records_) {
        release_records(records_, used_, elem_, release_unclosed);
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

fill_status settle(void *rec, const record_desc &d);

// Settles the blocks of every record of the block at `block`, of `count`
// records of `elem` (in pieces or not).
fill_status settle_records(void *block, int32_t count, const record_desc &elem) {
    if (block_piece *p = pieces_of(block)) {
        for (; p; p = p->next) {
            char *e = records_of(p);
            for (uint32_t i = 0; i < p->records; i++, e += elem.size) {
                if (settle(e, elem) != fill_status::ok)
                    return fill_status::no_memory;
            }
        }
        return fill_status::ok;
    }
    char *e = static_cast<char *>(block);
    for (int32_t i = 0; i < count; i++, e += elem.size) {
        if (settle(e, elem) != fill_status::ok)
            return fill_status::no_memory;
    }
    return fill_status::ok;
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
            if (f.sub->has_blocks && settle_records(block, field_at<int32_t>(rec, f.count_off),
                                                    *f.sub) != fill_status::ok)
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

} // namespace

fill_status settle_blocks(void *rec, const record_desc &d) noexcept {
    return settle(rec, d);
}

void release_block(void *member, int32_t count, const record_desc &elem,
                   record_release release) noexcept {
    void *block = load_pointer(member);
    if (block_piece *p = pieces_of(block)) {
        release_pieces(p, elem, release);
    } else if (block) {
        if (count > 0)
            release_records(static_cast<char *>(block), static_cast<uint32_t>(count), elem,
                            release);
        vlox_free(block);
    }
    store_pointer(member, nullptr);
}

} // namespace vlox
