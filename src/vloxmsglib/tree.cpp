// Document tree builder on YAJL's event parser.
//
// Every node, every decoded string and the builder's own state live in one
// per-call arena of a few large blocks, so a document costs a handful of heap
// blocks however many values it holds, and releasing it is a walk over those
// blocks. Strings without escapes are not copied at all: their nodes point
// into the caller's text. Nothing here recurses, so the nesting depth is
// bounded by memory only.
//
// YAJL does not check its own allocations (handle, lexer, buffers, stack) and
// would crash on an exhausted heap. Its allocations therefore go through
// hooks of ours that keep track of every block YAJL holds; when the heap is
// exhausted they jump back to tree_parse, which releases those blocks and the
// arena and reports the exhaustion.
//
// Three sections, each using the ones before it: the arena, the parser's
// allocation hooks, the builder (the parser's event callbacks and the
// lookups on what they build); tree_parse, the entry point, comes last.
#include "vloxmsg_internal.h"

#include <yajl/yajl_parse.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vlox {

namespace {

struct arena_block {
    arena_block *prev;
    size_t size;
    bool heap; // false: the caller's scratch memory, not freed here
};

constexpr size_t align_up(size_t n) {
    return (n + alignof(node) - 1) & ~(alignof(node) - 1);
}
constexpr size_t block_header = align_up(sizeof(arena_block));
constexpr size_t min_block = 4096;
constexpr size_t max_first_block = size_t{1} << 26;

// YAJL's blocks: its handle, its lexer, the headers of its buffers and its
// error texts (under 200 bytes), its state stack (128 bytes, and 128 more
// per 128 levels of nesting), the buffer it decodes strings with escapes
// into and its lexer's buffer (asked for at the end of every parse), both
// 2 KB at first. None of them may be a heap request of 1 KB or more, which
// costs glibc's malloc dearly after a call (cache.cpp says why). Blocks up
// to small_yajl_block bytes come from the arena; larger ones up to
// large_yajl_block from a stack area of yajl_area_size bytes in tree_parse
// (the two buffers: their 4 KB would be a good part of a small message's
// heap), then from the arena as well.
constexpr size_t small_yajl_block = 256;
constexpr size_t large_yajl_block = 4096;
constexpr size_t yajl_area_size = 4096;
// Room for the small ones in the first arena block.
constexpr size_t yajl_reserve = 512;
// Larger ones are heap blocks, tracked here. YAJL 2.1 holds at most three
// at once (its stack and its two buffers, once they outgrow 4 KB). One
// block more than this is taken for an exhausted heap: the parse ends
// cleanly, whatever another YAJL build might ask for.
constexpr size_t max_yajl_blocks = 16;

// An open container while the tree is built.
struct open_entry {
    node *container;
    node **tail; // where its next child is linked: its first-child link, or
                 // the next link of its last child so far
    bool object; // the container is an object: its children take the pending key
};

constexpr size_t inline_stack = 16; // open containers kept without a heap block

} // namespace

// The tree and, while it is being built, the builder. Both sit at the start
// of the first arena block (a heap block, or the caller's scratch memory), so
// the state that the parser's callbacks change lives outside the frame that
// calls setjmp and survives the jump back from an exhausted heap.
class tree {
  public:
    // The arena.
    arena_block *blocks;
    char *cur;
    char *end;
    size_t allocated;     // bytes in all blocks
    const char *progress; // end of the last string met in the caller's text
    node *root;
    size_t scratch_refused; // bytes of tree_scratch that did not fit

    // Builder state, used only during tree_parse.
    const char *json;
    size_t json_len;
    const char *key;  // pending member key
    uint32_t key_len; // its length, saturated at max_key_len
    bool no_memory;
    open_entry *stack;
    open_entry *top; // the innermost open container, null when none is open
    size_t depth;
    size_t stack_cap;

    // The rest of the stack area for YAJL's buffers.
    char *yajl_area;
    size_t yajl_area_left;

    // The parser's heap blocks, and where an exhausted heap jumps back to.
    void *yajl_blocks[max_yajl_blocks];
    size_t n_yajl_blocks;
    std::jmp_buf on_exhausted;

    open_entry stack_inline[inline_stack];

    void *alloc(size_t n) noexcept;
    void *alloc_slow(size_t n) noexcept;
    void release_yajl_blocks() noexcept;
    char *copy_text(const unsigned char *s, size_t len, size_t *out_len) noexcept;
    char *copy_slow(const char *p, size_t len, size_t *out_len) noexcept;
    node *place(uint8_t kind, uint32_t len, const char *str) noexcept;
    int open(node *n) noexcept;
    int close() noexcept;
    void release_stack() noexcept;
};

namespace {

// The tree behind the context pointer of the parser's callbacks and hooks.
tree *ctx(void *p) {
    return static_cast<tree *>(p);
}

} // namespace

// ---------------------------------------------------------------------------
// The arena
// ---------------------------------------------------------------------------

inline void *tree::alloc(size_t n) noexcept {
    n = align_up(n);
    if (static_cast<size_t>(end - cur) >= n) {
        void *p = cur;
        cur += n;
        return p;
    }
    return alloc_slow(n);
}

void *tree::alloc_slow(size_t n) noexcept {
    // The next block is sized from the parse's progress: the rest of the text
    // will need about as much per byte as the part behind it, plus a quarter.
    // It is at least an eighth of what the arena holds (so the number of
    // blocks stays logarithmic) and at most as much again (doubling).
    size_t size = allocated;
    size_t pos = static_cast<size_t>(progress - json);
    if (pos > 0 && pos < json_len) {
        size_t rest = json_len - pos;
        uint64_t need = uint64_t{rest} + rest / 4;
        if (need < pos) {
            // allocated * need / pos, counted in 1024ths of `allocated` so
            // that no product overflows: the share is below 1024, and need
            // (below pos, a length of text in memory) times 1024 fits.
            uint64_t share = need * 1024 / pos;
            size = static_cast<size_t>(allocated / 1024 * share + allocated % 1024 * share / 1024);
        }
    }
    size_t floor = allocated / 8 > min_block ? allocated / 8 : min_block;
    if (size < floor)
        size = floor;
    if (size < n + block_header)
        size = n + block_header;
    // The thread's cached block, when the first block did not take it and
    // it is large enough; else a new heap block.
    spare_block spare = cache_take(size);
    auto *b = static_cast<arena_block *>(spare.block ? spare.block : std::malloc(size));
    if (!b) {
        no_memory = true;
        return nullptr;
    }
    if (spare.block)
        size = spare.size;
    b->prev = blocks;
    b->size = size;
    b->heap = true;
    blocks = b;
    allocated += size;
    cur = reinterpret_cast<char *>(b) + block_header + n;
    end = reinterpret_cast<char *>(b) + size;
    return reinterpret_cast<char *>(b) + block_header;
}

namespace {

// Size of the first arena block. The tree of a message of many short
// values needs about one and a half times its text, of long texts much
// less. A message whose tree the block cache can keep gets half its text's
// size: should that be short, later blocks follow the parse's progress and
// the cache keeps one block of what the tree used for the next message
// (tree_free), so the memory a call holds follows the message's shape. A
// larger message gets its size and a quarter, as each further block is a
// heap request (a 200-city weather report took 4% more instructions with
// half).
size_t first_block_size(size_t json_len) {
    size_t fixed = align_up(sizeof(tree)) + block_header + yajl_reserve + 1024;
    size_t size = fixed + json_len / 2;
    if (size > cache_cap)
        size = fixed + json_len + json_len / 4;
    return size < max_first_block ? size : max_first_block;
}

// The first arena block: the caller's scratch memory when it is large
// enough (a small message then needs no heap block for its tree), else the
// thread's cached block when that is large enough, else a new heap block.
// Null on exhaustion.
arena_block *first_block(size_t len, void *scratch, size_t scratch_size) {
    size_t first = first_block_size(len);
    void *mem = scratch;
    size_t size = scratch_size;
    bool heap = false;
    if (!scratch || scratch_size < first) {
        spare_block spare = cache_take(first);
        mem = spare.block ? spare.block : std::malloc(first);
        size = spare.block ? spare.size : first;
        heap = true;
    }
    auto *b = static_cast<arena_block *>(mem);
    if (!b)
        return nullptr;
    b->prev = nullptr;
    b->size = size;
    b->heap = heap;
    return b;
}

} // namespace

void *tree_scratch(tree *t, size_t n) noexcept {
    n = align_up(n);
    if (static_cast<size_t>(t->end - t->cur) < n) {
        t->scratch_refused += n;
        return nullptr;
    }
    void *p = t->cur;
    t->cur += n;
    std::memset(p, 0, n);
    return p;
}

void tree_free(tree *t) noexcept {
    if (!t)
        return;
    // An arena that needed more than one block leaves one block of about
    // what it used in the cache (an eighth more), so that the next message
    // of its size needs no heap request while its tree is built: that is
    // when the previous record's freed texts fill malloc's fast lists, and a
    // large request would merge them all (cache.cpp). Its blocks go first,
    // so the two are never held at once. Otherwise, or without memory for
    // it, the largest heap block within the cache's cap stays.
    size_t used = t->allocated - static_cast<size_t>(t->end - t->cur) + t->scratch_refused;
    size_t want = used + used / 8;
    bool merge =
        (t->blocks->prev || t->scratch_refused > 0) && want <= cache_cap && want > cache_held();
    arena_block *b = t->blocks;
    while (b) {
        arena_block *prev = b->prev;
        if (b->heap && merge)
            std::free(b);
        else if (b->heap)
            cache_put(b, b->size);
        b = prev;
    }
    if (merge)
        cache_put(std::malloc(want), want);
}

// ---------------------------------------------------------------------------
// The parser's allocation hooks
// ---------------------------------------------------------------------------

// A block that cannot be had ends the parse through the jump back to
// tree_parse; the blocks YAJL held are released there. YAJL's blocks of up
// to small_yajl_block bytes come from the arena, which spares a message
// several heap blocks; each carries its size in front, for a realloc.

namespace {

constexpr size_t small_header = align_up(sizeof(size_t));

[[noreturn]] void exhausted(tree *t) {
    std::longjmp(t->on_exhausted, 1);
}

bool is_heap_block(const tree *t, const void *b, size_t *index) {
    for (size_t i = 0; i < t->n_yajl_blocks; i++) {
        if (t->yajl_blocks[i] == b) {
            *index = i;
            return true;
        }
    }
    return false;
}

void *heap_yajl_block(tree *t, size_t size) {
    if (t->n_yajl_blocks == max_yajl_blocks)
        exhausted(t);
    void *b = std::malloc(size);
    if (!b)
        exhausted(t);
    t->yajl_blocks[t->n_yajl_blocks++] = b;
    return b;
}

void *yajl_block_malloc(void *p, size_t size) {
    tree *t = ctx(p);
    if (size > large_yajl_block)
        return heap_yajl_block(t, size);
    char *b = nullptr;
    size_t need = align_up(small_header + size);
    if (size > small_yajl_block && need <= t->yajl_area_left) {
        b = t->yajl_area;
        t->yajl_area += need;
        t->yajl_area_left -= need;
    } else {
        b = static_cast<char *>(t->alloc(need));
    }
    if (!b)
        exhausted(t);
    std::memcpy(b, &size, sizeof size);
    return b + small_header;
}

void *yajl_block_realloc(void *p, void *old, size_t size) {
    tree *t = ctx(p);
    if (!old)
        return yajl_block_malloc(p, size);
    if (size == 0)
        size = 1;
    size_t i = 0;
    if (!is_heap_block(t, old, &i)) {
        // A block of the stack area or the arena moves to a larger place
        // there, or to the heap once it outgrows large_yajl_block; its old
        // place is left unused.
        size_t old_size = 0;
        std::memcpy(&old_size, static_cast<char *>(old) - small_header, sizeof old_size);
        void *b = yajl_block_malloc(p, size);
        std::memcpy(b, old, old_size < size ? old_size : size);
        return b;
    }
    void *b = std::realloc(old, size);
    if (!b)
        exhausted(t); // `old` is still tracked and released
    t->yajl_blocks[i] = b;
    return b;
}

void yajl_block_free(void *p, void *b) {
    tree *t = ctx(p);
    size_t i = 0;
    if (!b || !is_heap_block(t, b, &i))
        return; // blocks of the stack area and the arena go with them
    t->yajl_blocks[i] = t->yajl_blocks[--t->n_yajl_blocks];
    std::free(b);
}

} // namespace

void tree::release_yajl_blocks() noexcept {
    for (size_t i = 0; i < n_yajl_blocks; i++)
        std::free(yajl_blocks[i]);
    n_yajl_blocks = 0;
}

// ---------------------------------------------------------------------------
// The builder
// ---------------------------------------------------------------------------

int64_t number_value(const char *s, size_t n) noexcept {
    size_t i = 0;
    bool negative = false;
    if (i < n && s[i] == '-') {
        negative = true;
        i++;
    }
    if (i < n && s[i] == '+')
        i++;
    const int64_t saturated = negative ? INT64_MIN : INT64_MAX;
    int64_t v = 0;
    for (; i < n; i++) {
        unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
        if (d > 9 || v > (INT64_MAX - static_cast<int64_t>(d)) / 10)
            return saturated;
        v = v * 10 + static_cast<int64_t>(d);
    }
    return negative ? -v : v;
}

// A string from the parser: kept in place when it points into the caller's
// text (no escapes), else copied, since the parser reuses its decode buffer.
// Decoded text is cut at its first NUL, as a C string would be.
inline char *tree::copy_text(const unsigned char *s, size_t len, size_t *out_len) noexcept {
    const char *p = reinterpret_cast<const char *>(s);
    if (p >= json && p < json + json_len) {
        *out_len = len;
        progress = p + len;
        return const_cast<char *>(p);
    }
    return copy_slow(p, len, out_len);
}

char *tree::copy_slow(const char *p, size_t len, size_t *out_len) noexcept {
    const void *nul = std::memchr(p, '\0', len);
    if (nul)
        len = static_cast<size_t>(static_cast<const char *>(nul) - p);
    char *copy = static_cast<char *>(alloc(len + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, p, len);
    copy[len] = '\0';
    *out_len = len;
    return copy;
}

// A new node of `kind` with the length `len` and, for a string, the text
// `str` (a container's first child and a number's value are set by the
// caller),
// linked into the innermost open container with the pending key when that
// is an object, or made the root. Every field is written once.
inline node *tree::place(uint8_t kind, uint32_t len, const char *str) noexcept {
    auto *n = static_cast<node *>(alloc(sizeof(node)));
    if (!n)
        return nullptr;
    const char *k = nullptr;
    uint32_t kl = 0;
    if (open_entry *c = top) {
        if (c->object) {
            k = key;
            kl = key_len;
        }
        *c->tail = n;
        c->tail = &n->next;
        c->container->len++;
    } else {
        root = n;
    }
    n->next = nullptr;
    n->key = k;
    n->key_len = kl;
    n->kind = kind;
    n->len = len;
    n->u.str = str;
    return n;
}

int tree::open(node *n) noexcept {
    if (depth == stack_cap) {
        size_t cap = stack_cap * 2;
        void *grown = stack == stack_inline ? std::malloc(cap * sizeof(open_entry))
                                            : std::realloc(stack, cap * sizeof(open_entry));
        if (!grown) {
            no_memory = true;
            return 0;
        }
        if (stack == stack_inline)
            std::memcpy(grown, stack_inline, sizeof stack_inline);
        stack = static_cast<open_entry *>(grown);
        stack_cap = cap;
    }
    top = &stack[depth++];
    *top = open_entry{n, &n->u.first, n->kind == node_object};
    return 1;
}

int tree::close() noexcept {
    depth--;
    top = depth > 0 ? &stack[depth - 1] : nullptr;
    return 1;
}

void tree::release_stack() noexcept {
    if (stack != stack_inline)
        std::free(stack);
    stack = stack_inline;
}

namespace {

int on_null(void *p) {
    return ctx(p)->place(node_null, 0, nullptr) ? 1 : 0;
}

int on_boolean(void *p, int value) {
    return ctx(p)->place(value ? node_true : node_false, 0, nullptr) ? 1 : 0;
}

int on_number(void *p, const char *text, size_t len) {
    node *n = ctx(p)->place(node_number, 0, nullptr);
    if (!n)
        return 0;
    n->u.num = number_value(text, len);
    return 1;
}

int on_string(void *p, const unsigned char *s, size_t len) {
    tree *t = ctx(p);
    size_t text_len = 0;
    const char *text = t->copy_text(s, len, &text_len);
    if (!text)
        return 0;
    // A node holds a 32-bit length. A longer string (on a 64-bit host) is
    // never shortened: it ends the parse as an exhausted heap does.
    if (text_len != static_cast<uint32_t>(text_len)) {
        t->no_memory = true;
        return 0;
    }
    return t->place(node_string, static_cast<uint32_t>(text_len), text) ? 1 : 0;
}

// A container's first-child link starts null (and is the union's member
// in use from then on).
int open_container(void *p, node_kind kind) {
    node *n = ctx(p)->place(kind, 0, nullptr);
    if (!n)
        return 0;
    n->u.first = nullptr;
    return ctx(p)->open(n);
}

int on_start_map(void *p) {
    return open_container(p, node_object);
}

int on_map_key(void *p, const unsigned char *s, size_t len) {
    tree *t = ctx(p);
    size_t key_len = 0;
    t->key = t->copy_text(s, len, &key_len);
    // Saturated at the full width of a node's key length: a longer key
    // never matches any the library looks up.
    t->key_len = key_len < max_key_len ? static_cast<uint32_t>(key_len) : max_key_len;
    return t->key ? 1 : 0;
}

int on_start_array(void *p) {
    return open_container(p, node_array);
}

int on_end_container(void *p) {
    return ctx(p)->close();
}

const yajl_callbacks tree_callbacks = {
    on_null,          // yajl_null
    on_boolean,       // yajl_boolean
    nullptr,          // yajl_integer: numbers come as text
    nullptr,          // yajl_double
    on_number,        // yajl_number
    on_string,        // yajl_string
    on_start_map,     // yajl_start_map
    on_map_key,       // yajl_map_key
    on_end_container, // yajl_end_map
    on_start_array,   // yajl_start_array
    on_end_container, // yajl_end_array
};

// The tree, empty, at the start of its first arena block.
tree *start_tree(arena_block *b, const char *json, size_t len) {
    tree *t = new (reinterpret_cast<char *>(b) + block_header) tree;
    t->blocks = b;
    t->cur = reinterpret_cast<char *>(t) + align_up(sizeof(tree));
    t->end = reinterpret_cast<char *>(b) + b->size;
    t->allocated = b->size;
    t->progress = json;
    t->root = nullptr;
    t->scratch_refused = 0;
    t->json = json;
    t->json_len = len;
    t->key = nullptr;
    t->key_len = 0;
    t->no_memory = false;
    t->stack = t->stack_inline;
    t->top = nullptr;
    t->depth = 0;
    t->stack_cap = inline_stack;
    t->n_yajl_blocks = 0;
    return t;
}

} // namespace

const node *tree_root(const tree *t) noexcept {
    return t->root;
}

const node *tree_get(const node *obj, std::string_view key, node_kind kind) noexcept {
    if (!obj || obj->kind != node_object)
        return nullptr;
    for (const node *m = obj->u.first; m; m = m->next) {
        if (m->key_len == key.size() && same_bytes(m->key, key.data(), key.size()))
            return m->kind == kind ? m : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Entry point
// ---------------------------------------------------------------------------

tree_status tree_parse(const char *json, size_t len, char *err, size_t err_size, tree **out,
                       void *scratch, size_t scratch_size) noexcept {
    if (err_size > 0)
        std::memset(err, 0, err_size);
    arena_block *b = first_block(len, scratch, scratch_size);
    if (!b)
        return tree_status::no_memory;
    tree *const t = start_tree(b, json, len);
    alignas(std::max_align_t) char yajl_area[yajl_area_size];
    t->yajl_area = yajl_area;
    t->yajl_area_left = sizeof yajl_area;

    // After a jump back here only *t is read, which lives outside this frame.
    if (setjmp(t->on_exhausted) != 0) {
        t->release_yajl_blocks();
        t->release_stack();
        tree_free(t);
        return tree_status::no_memory;
    }

    yajl_alloc_funcs funcs = {yajl_block_malloc, yajl_block_realloc, yajl_block_free, t};
    yajl_handle h = yajl_alloc(&tree_callbacks, &funcs, t);
    yajl_config(h, yajl_allow_comments, 1);
    yajl_config(h, yajl_dont_validate_strings, 1);
    yajl_status st = yajl_parse(h, reinterpret_cast<const unsigned char *>(json), len);
    if (st == yajl_status_ok)
        st = yajl_complete_parse(h);

    tree_status result = tree_status::ok;
    if (st == yajl_status_client_canceled || t->no_memory) {
        result = tree_status::no_memory;
    } else if (st != yajl_status_ok) {
        result = tree_status::syntax;
        unsigned char *text =
            yajl_get_error(h, 1, reinterpret_cast<const unsigned char *>(json), len);
        if (text && err_size > 0)
            std::snprintf(err, err_size, "%s", reinterpret_cast<const char *>(text));
        yajl_free_error(h, text);
    }
    yajl_free(h);
    t->release_yajl_blocks();
    t->release_stack();

    if (result != tree_status::ok) {
        tree_free(t);
        return result;
    }
    *out = t;
    return tree_status::ok;
}

} // namespace vlox
