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

// ---------------------------------------------------------------------------
// The arena
// ---------------------------------------------------------------------------

struct arena_block {
    arena_block *prev;
};

namespace {

constexpr size_t block_header = arena::align(sizeof(arena_block));
static_assert(alignof(arena_block) <= alignof(uint64_t), "blocks keep the pieces aligned");

} // namespace

void *arena::start(size_t n) noexcept {
    auto *b = static_cast<arena_block *>(std::malloc(small_request));
    if (!b)
        return nullptr;
    b->prev = nullptr;
    blocks_ = b;
    cur_ = reinterpret_cast<char *>(b) + block_header;
    end_ = reinterpret_cast<char *>(b) + small_request;
    return alloc(n);
}

void *arena::alloc_slow(size_t n) noexcept {
    // A piece larger than a block gets a block of its own, and the current
    // block keeps its room.
    const bool own = block_header + n > small_request;
    auto *b = static_cast<arena_block *>(std::malloc(own ? block_header + n : small_request));
    if (!b)
        return nullptr;
    char *p = reinterpret_cast<char *>(b) + block_header;
    if (own) {
        // Linked behind the current block, which stays the last.
        b->prev = blocks_->prev;
        blocks_->prev = b;
        return p;
    }
    b->prev = blocks_;
    blocks_ = b;
    cur_ = p + n;
    end_ = reinterpret_cast<char *>(b) + small_request;
    return p;
}

void arena::release() noexcept {
    arena_block *b = blocks_;
    while (b) {
        arena_block *prev = b->prev;
        std::free(b);
        b = prev;
    }
}

// ---------------------------------------------------------------------------
// Element blocks
// ---------------------------------------------------------------------------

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

// Frees the pieces that start at `p`.
void free_pieces(block_piece *p) {
    while (p) {
        block_piece *next = p->next;
        std::free(p);
        p = next;
    }
}

// Calls `f` on every record of the block at `block`, of `count` records of
// `elem` (in pieces or not), in order; stops at the first for which `f`
// gives false, and gives whether none did.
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
    auto release = [this](void *e) {
        release_unclosed(e, elem_);
        return true;
    };
    if (first_) {
        piece_->records = used_;
        each_record(tagged(first_), 0, elem_, release);
        free_pieces(first_);
    } else if (records_) {
        each_record(records_, static_cast<int32_t>(used_), elem_, release);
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

// Blocks of up to this size are what glibc's malloc keeps in its fast
// lists when they are freed (128-byte chunks on 64-bit hosts, 64 on 32-bit
// targets): it never merges them with the free memory around them.
constexpr size_t fast_request = 15 * sizeof(void *);

// The large heap block `block` of `count` records of `elem` copied into
// pieces of fast-list size, which take its place (it is freed); without
// memory for a copy it stays as it is.
void *into_pieces(void *block, uint32_t count, const record_desc &elem) {
    const size_t per_piece = (fast_request - piece_header) / elem.size;
    if (per_piece == 0 || !large(count, elem.size))
        return block;
    block_piece *first = nullptr, *last = nullptr;
    const char *from = static_cast<const char *>(block);
    for (uint32_t left = count; left > 0;) {
        uint32_t n = left < per_piece ? left : static_cast<uint32_t>(per_piece);
        block_piece *p = new_piece(last, n, elem.size);
        if (!p) {
            free_pieces(first);
            return block;
        }
        std::memcpy(records_of(p), from, size_t{n} * elem.size);
        p->records = n;
        first = first ? first : p;
        last = p;
        from += size_t{n} * elem.size;
        left -= n;
    }
    first->count = count;
    vlox_free(block);
    return tagged(first);
}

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
        if (!block)
            continue;
        if (count > 0 && !pieces_of(block)) {
            block = into_pieces(block, static_cast<uint32_t>(count), *f.sub);
            store_pointer(member, block);
        }
        if (f.sub->has_blocks)
            each_record(block, count, *f.sub, [&](void *e) {
                take_apart(e, *f.sub);
                return true;
            });
    }
}

} // namespace

fill_status settle_blocks(void *rec, const record_desc &d) noexcept {
    return settle(rec, d);
}

void take_apart_blocks(void *rec, const record_desc &d) noexcept {
    take_apart(rec, d);
}

void release_block(void *member, int32_t count, const record_desc &elem,
                   record_release release) noexcept {
    void *block = load_pointer(member);
    if (block) {
        each_record(block, count, elem, [&](void *e) {
            release(e, elem);
            return true;
        });
        if (block_piece *p = pieces_of(block))
            free_pieces(p);
        else
            vlox_free(block);
    }
    store_pointer(member, nullptr);
}

} // namespace vlox
