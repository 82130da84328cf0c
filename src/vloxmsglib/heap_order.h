// The order of a call's heap requests. Every text of a record is its own
// heap block, so a call frees thousands of small blocks and the next one
// allocates as many; the pieces here keep those small blocks reusable from
// call to call, with nothing kept between calls (docs/design.md, "Heap
// order", has the measurements). Nothing outside heap_order.cpp knows how a
// block in pieces is held.
#ifndef VLOXMSG_HEAP_ORDER_H
#define VLOXMSG_HEAP_ORDER_H

#include "records.h"

#include <cstddef>
#include <cstdint>

namespace vlox {

// The size below which glibc's malloc serves a request from its bins of
// small blocks, with room for its header (1 KB on 64-bit hosts, 512 B on
// 32-bit targets). Before it serves a larger one it merges the small blocks
// freed by the previous call, which this call's text copies would otherwise
// reuse at once. The call's own transient blocks (the document tree's
// arena, the pieces of a large element block) therefore stay below it.
// Another allocator only sees smaller blocks.
constexpr size_t small_request = 125 * sizeof(void *);

// Memory for the many small pieces of one call's document tree, released
// together: heap blocks of small_request bytes, carved up in order; a piece
// larger than that (a long string with escapes) gets a block of its own.
// The tree's nodes need a pointer's alignment only, which on a 32-bit target
// spares them the padding of 64-bit alignment; blocks handed to the parser
// are aligned for a 64-bit integer as well, as malloc's would be.
struct arena_block;
class arena {
  public:
    // The arena's first block, whose first `n` bytes are given to the caller
    // (the object that holds the arena, say); null on exhaustion, with
    // nothing held.
    void *start(size_t n) noexcept;
    // `n` bytes aligned for a pointer.
    void *alloc(size_t n) noexcept {
        n = round_up(n, grain);
        if (static_cast<size_t>(end_ - cur_) >= n) {
            void *p = cur_;
            cur_ += n;
            return p;
        }
        return alloc_slow(n);
    }
    // `n` bytes aligned for a pointer and a 64-bit integer.
    void *alloc_wide(size_t n) noexcept {
        if constexpr (grain == wide)
            return alloc(n);
        n = align(n);
        const size_t pad = (0 - reinterpret_cast<uintptr_t>(cur_)) & (wide - 1);
        if (static_cast<size_t>(end_ - cur_) >= pad + n) {
            char *p = cur_ + pad;
            cur_ = p + n;
            return p;
        }
        return alloc_slow(n); // a new block starts wide-aligned
    }
    // Frees every block; the arena may live in its first block.
    void release() noexcept;

    static constexpr size_t grain = alignof(void *);
    static constexpr size_t wide = alignof(uint64_t) > grain ? alignof(uint64_t) : grain;
    // `n` rounded up to a multiple of `to`, a power of two.
    static constexpr size_t round_up(size_t n, size_t to) { return (n + to - 1) & ~(to - 1); }
    // `n` rounded up to a multiple of `wide`.
    static constexpr size_t align(size_t n) { return round_up(n, wide); }

  private:
    void *alloc_slow(size_t n) noexcept;
    arena_block *blocks_ = nullptr; // the last block; each links the one before it
    char *cur_ = nullptr;           // free room of the current block
    char *end_ = nullptr;
};

// Outcome of a step that allocates.
enum class [[nodiscard]] fill_status{ok, no_memory};

// A zero-filled block of `count` records of `size` bytes. Null on
// exhaustion, and also when the block size does not fit a 32-bit size.
void *alloc_block(uint32_t count, uint32_t size) noexcept;

struct block_piece;

// The `count` element records of one block, handed out in order. A small
// block is its own zero-filled heap block from the start. A larger one is
// held in pieces below small_request while its message is filled, and gets
// its heap block from settle_blocks once the whole record is filled: asked
// for earlier, it would merge the small blocks that the record's texts are
// still to reuse. A block that is not closed releases its records and what
// they own.
class element_block {
  public:
    element_block(uint32_t count, const record_desc &elem) noexcept;
    element_block(const element_block &) = delete;
    element_block &operator=(const element_block &) = delete;
    ~element_block();

    // Whether the block, or its first piece, could be allocated.
    bool opened() const noexcept { return records_ != nullptr; }
    // The next element record, zero-filled; null past the last one, or when
    // no memory is left for its piece.
    void *next() noexcept {
        if (used_ < in_piece_)
            return records_ + size_t{used_++} * elem_.size;
        return next_piece();
    }
    // Stores the block into the record's pointer member at `member`, the
    // records not reached zero-filled. no_memory when the block was not
    // opened.
    fill_status close(void *member) noexcept;
    const record_desc &elem() const noexcept { return elem_; }

  private:
    bool add_piece() noexcept;
    void *next_piece() noexcept;

    const record_desc &elem_;
    uint32_t count_;
    uint32_t allotted_ = 0; // records the pieces so far hold
    uint32_t used_ = 0;     // records handed out of the current piece
    uint32_t in_piece_ = 0; // records the current piece (or the block) holds
    char *records_ = nullptr;
    block_piece *piece_ = nullptr; // the current piece; null for a small block
    block_piece *first_ = nullptr;
};

// Gives every block of the record that is still in pieces its heap block,
// innermost first. Run once the message's parse has filled the record;
// no_memory when a block cannot be had (the record can then be released as
// it stands).
fill_status settle_blocks(void *rec, const record_desc &d) noexcept;

// Before a record is released: every large heap block of it is copied into
// pieces of fast-list size and freed, before any of its texts. The record's
// large blocks were the last its fill asked for, side by side, often at the
// top of the heap: freed after its texts, they would be merged with the
// free memory around them, and a free that merges to 64 KB or more makes
// glibc's malloc merge its fast lists, where those texts wait for the next
// call's text copies. Pieces of fast-list size are never merged.
void take_apart_blocks(void *rec, const record_desc &d) noexcept;

// The release of the element block at the pointer member `member`, of
// `count` records of `elem` (in pieces or not): `release` frees what each
// record owns, then the block itself goes and the member is left null.
using record_release = void (*)(void *rec, const record_desc &d);
void release_block(void *member, int32_t count, const record_desc &elem,
                   record_release release) noexcept;

} // namespace vlox

#endif
