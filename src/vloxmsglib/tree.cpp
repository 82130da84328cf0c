// Document tree builder on YAJL's event parser.
//
// Every node and every decoded string lives in a per-call arena of small
// heap blocks, released together. Strings without escapes are not copied at
// all: their nodes point into the caller's text. Nothing here recurses, so
// the nesting depth is bounded by memory only.
//
// Heap requests stay below small_request (heap_order.h says why): the
// arena's blocks are of that size, YAJL's small blocks come from the arena,
// and the first of YAJL's two 2 KB buffers from an area in the builder, on
// the parse's stack. The other one, the lexer's, YAJL asks for only when it
// lexes past the end of the text, which a text that ends with the bracket
// closing its root never needs (tree_parse).
//
// YAJL does not check its own allocations (handle, lexer, buffers, stack) and
// would crash on an exhausted heap. Its allocations therefore go through
// hooks of ours that keep track of every heap block YAJL holds; when the heap
// is exhausted they jump back to the parse, which releases those blocks and
// the arena and reports the exhaustion.
//
// Three sections, each using the ones before it: the tree's memory, the
// parser's allocation hooks, the builder (the parser's event callbacks and
// the lookups on what they build); tree_parse, the entry point, comes last.
#include "tree.h"

#include "bytes.h"
#include "heap_order.h"

#include <yajl/yajl_parse.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vlox {

namespace {

static_assert(alignof(node) <= arena::grain, "the arena keeps nodes aligned");
static_assert(sizeof(void *) != 4 || sizeof(node) == 20, "a node is five words on 32-bit targets");

constexpr size_t align_up(size_t n) {
    return arena::align(n);
}

// YAJL's blocks: its handle, its lexer, the headers of its buffers and its
// error texts (under 200 bytes), its state stack (128 bytes, and 128 more
// per 128 levels of nesting), the buffer it decodes strings with escapes
// into and its lexer's buffer (asked for when it lexes past the end of a
// text), both 2048 bytes at first. Blocks up to small_yajl_block bytes come
// from the arena; the first larger one from the builder's area of
// yajl_area_size bytes, room for one of the two buffers; any other from the
// heap.
constexpr size_t small_yajl_block = 256;
constexpr size_t small_header = align_up(sizeof(size_t));
constexpr size_t yajl_area_size = small_header + 2048;
// YAJL 2.1 holds at most three heap blocks at once (its stack and its two
// buffers). One block more than this is taken for an exhausted heap: the
// parse ends cleanly, whatever another YAJL build might ask for.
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

// The tree: its arena and what the parse left in it. It sits at the start of
// its first arena block.
class tree {
  public:
    arena mem;
    node *root;
    const char *error; // the parser's error text, after a syntax error
    size_t error_len;

    void *alloc(size_t n) noexcept { return mem.alloc(n); }
    void *alloc_wide(size_t n) noexcept { return mem.alloc_wide(n); }
};

namespace {

// The builder's state while a text is parsed: in tree_parse's frame, so a
// call's transient state costs no heap block. Whatever the parser's
// callbacks and hooks change lives here, outside the frame that calls
// setjmp (run_parser), and so survives the jump back from an exhausted heap.
struct builder {
    tree *t;
    const char *json;
    size_t json_len;
    const char *key;  // pending member key
    uint32_t key_len; // its length, saturated at max_key_len
    bool no_memory;
    open_entry *stack;
    open_entry *top; // the innermost open container, null when none is open
    size_t depth;
    size_t stack_cap;
    yajl_handle handle;
    // The bytes the parser had taken when the root container closed; 0
    // until then (and for a root that is no container).
    size_t root_end;

    // The parser's heap blocks, and where an exhausted heap jumps back to.
    void *yajl_blocks[max_yajl_blocks];
    size_t n_yajl_blocks;
    std::jmp_buf on_exhausted;

    size_t yajl_area_used;
    alignas(std::max_align_t) char yajl_area[yajl_area_size];
    open_entry stack_inline[inline_stack];

    char *copy_text(const unsigned char *s, size_t len, size_t *out_len) noexcept;
    char *copy_slow(const char *p, size_t len, size_t *out_len) noexcept;
    node *place(uint8_t kind, uint32_t len, const char *str) noexcept;
    int open(node *n) noexcept;
    int close() noexcept;
    void release_yajl_blocks() noexcept;
    void release_stack() noexcept;
};

// The builder behind the context pointer of the parser's callbacks and hooks.
builder *ctx(void *p) {
    return static_cast<builder *>(p);
}

} // namespace

// ---------------------------------------------------------------------------
// The tree's memory
// ---------------------------------------------------------------------------

namespace {

// The tree, empty, at the start of a new arena; null on exhaustion.
tree *new_tree() {
    arena mem;
    void *at = mem.start(sizeof(tree));
    if (!at)
        return nullptr;
    return new (at) tree{mem, nullptr, nullptr, 0};
}

} // namespace

void tree_free(tree *t) noexcept {
    if (!t)
        return;
    // The tree lives in its arena's first block.
    arena mem = t->mem;
    mem.release();
}

// ---------------------------------------------------------------------------
// The parser's allocation hooks
// ---------------------------------------------------------------------------

// A block that cannot be had ends the parse through the jump back to
// run_parser; the heap blocks YAJL held are released there. Blocks of the
// arena and of the builder's area carry their size in front, for a realloc.

namespace {

[[noreturn]] void exhausted(builder *b) {
    std::longjmp(b->on_exhausted, 1);
}

bool is_heap_block(const builder *b, const void *p, size_t *index) {
    for (size_t i = 0; i < b->n_yajl_blocks; i++) {
        if (b->yajl_blocks[i] == p) {
            *index = i;
            return true;
        }
    }
    return false;
}

void *yajl_block_malloc(void *p, size_t size) {
    builder *b = ctx(p);
    const size_t need = align_up(small_header + size);
    char *block = nullptr;
    if (size <= small_yajl_block) {
        block = static_cast<char *>(b->t->alloc_wide(need));
    } else if (need <= yajl_area_size - b->yajl_area_used) {
        block = b->yajl_area + b->yajl_area_used;
        b->yajl_area_used += need;
    } else {
        if (b->n_yajl_blocks == max_yajl_blocks)
            exhausted(b);
        void *heap = std::malloc(size);
        if (!heap)
            exhausted(b);
        b->yajl_blocks[b->n_yajl_blocks++] = heap;
        return heap;
    }
    if (!block)
        exhausted(b);
    std::memcpy(block, &size, sizeof size);
    return block + small_header;
}

void *yajl_block_realloc(void *p, void *old, size_t size) {
    builder *b = ctx(p);
    if (!old)
        return yajl_block_malloc(p, size);
    if (size == 0)
        size = 1;
    size_t i = 0;
    if (!is_heap_block(b, old, &i)) {
        // A block of the arena or the area moves to a larger place, its old
        // place left unused.
        size_t old_size = 0;
        std::memcpy(&old_size, static_cast<char *>(old) - small_header, sizeof old_size);
        void *moved = yajl_block_malloc(p, size);
        std::memcpy(moved, old, old_size < size ? old_size : size);
        return moved;
    }
    void *grown = std::realloc(old, size);
    if (!grown)
        exhausted(b); // `old` is still tracked and released
    b->yajl_blocks[i] = grown;
    return grown;
}

void yajl_block_free(void *p, void *block) {
    builder *b = ctx(p);
    size_t i = 0;
    if (!block || !is_heap_block(b, block, &i))
        return; // blocks of the arena and the area go with them
    b->yajl_blocks[i] = b->yajl_blocks[--b->n_yajl_blocks];
    std::free(block);
}

} // namespace

void builder::release_yajl_blocks() noexcept {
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
    // Up to 18 digits cannot overflow: read as two runs of at most nine in
    // 32-bit arithmetic, which 32-bit targets do without a 64-bit division
    // per digit.
    const size_t digits = n - i;
    if (digits > 0 && digits <= 18) {
        const size_t tail = digits < 9 ? digits : 9;
        uint32_t head_value = 0, tail_value = 0;
        for (const size_t head_end = n - tail; i < head_end; i++) {
            unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
            if (d > 9)
                return saturated;
            head_value = head_value * 10 + d;
        }
        for (; i < n; i++) {
            unsigned d = static_cast<unsigned char>(s[i]) - static_cast<unsigned>('0');
            if (d > 9)
                return saturated;
            tail_value = tail_value * 10 + d;
        }
        const int64_t v = static_cast<int64_t>(uint64_t{head_value} * 1000000000u + tail_value);
        return negative ? -v : v;
    }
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
inline char *builder::copy_text(const unsigned char *s, size_t len, size_t *out_len) noexcept {
    const char *p = reinterpret_cast<const char *>(s);
    if (p >= json && p < json + json_len) {
        *out_len = len;
        return const_cast<char *>(p);
    }
    return copy_slow(p, len, out_len);
}

char *builder::copy_slow(const char *p, size_t len, size_t *out_len) noexcept {
    const void *nul = std::memchr(p, '\0', len);
    if (nul)
        len = static_cast<size_t>(static_cast<const char *>(nul) - p);
    char *copy = static_cast<char *>(t->alloc(len + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, p, len);
    copy[len] = '\0';
    *out_len = len;
    return copy;
}

// A new node of `kind` with the length `len` and, for a string, the text
// `str` (a container's first child and a number's value are set by the
// caller), linked into the innermost open container with the pending key
// when that is an object, or made the root. Every field is written once.
inline node *builder::place(uint8_t kind, uint32_t len, const char *str) noexcept {
    auto *n = static_cast<node *>(t->alloc(sizeof(node)));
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
        t->root = n;
    }
    n->next = nullptr;
    n->key = k;
    n->key_len = kl;
    n->kind = kind;
    n->len = len;
    n->u.str = str;
    return n;
}

int builder::open(node *n) noexcept {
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

int builder::close() noexcept {
    depth--;
    top = depth > 0 ? &stack[depth - 1] : nullptr;
    if (depth == 0)
        root_end = yajl_get_bytes_consumed(handle);
    return 1;
}

void builder::release_stack() noexcept {
    if (stack != stack_inline)
        std::free(stack);
    stack = stack_inline;
    stack_cap = inline_stack;
    depth = 0;
    top = nullptr;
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
    set_number(n, number_value(text, len));
    return 1;
}

int on_string(void *p, const unsigned char *s, size_t len) {
    builder *b = ctx(p);
    size_t text_len = 0;
    const char *text = b->copy_text(s, len, &text_len);
    if (!text)
        return 0;
    // A node holds a 32-bit length. A longer string (on a 64-bit host) is
    // never shortened: it ends the parse as an exhausted heap does.
    if (text_len != static_cast<uint32_t>(text_len)) {
        b->no_memory = true;
        return 0;
    }
    return b->place(node_string, static_cast<uint32_t>(text_len), text) ? 1 : 0;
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
    builder *b = ctx(p);
    size_t key_len = 0;
    b->key = b->copy_text(s, len, &key_len);
    // Saturated at the full width of a node's key length: a longer key
    // never matches any the library looks up.
    b->key_len = key_len < max_key_len ? static_cast<uint32_t>(key_len) : max_key_len;
    return b->key ? 1 : 0;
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

} // namespace

const node *tree_root(const tree *t) noexcept {
    return t->root;
}

std::string_view tree_error(const tree *t) noexcept {
    return std::string_view(t->error ? t->error : "", t->error_len);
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

namespace {

// The length of a text that ends with a closing bracket and blanks, up to
// that bracket; 0 for any other text. A parse handed those bytes first
// whose root closes at the last of them is complete: the blanks after them
// cannot change the outcome, and the parser is never asked to lex past the
// end of what it was given (which would cost it its lexer's 2 KB buffer).
// Whether the root closed there is known from the builder only: the bracket
// may as well sit in a string or comment that is still open, or follow a
// root that closed before it.
size_t bracket_end(const char *json, size_t len) {
    size_t n = len;
    while (n > 0 && (json[n - 1] == ' ' || json[n - 1] == '\n' || json[n - 1] == '\r' ||
                     json[n - 1] == '\t'))
        n--;
    return n > 0 && (json[n - 1] == '}' || json[n - 1] == ']') ? n : 0;
}

yajl_handle new_handle(builder *b, const yajl_callbacks *callbacks, yajl_alloc_funcs *funcs) {
    yajl_handle h = yajl_alloc(callbacks, funcs, b);
    yajl_config(h, yajl_allow_comments, 1);
    yajl_config(h, yajl_dont_validate_strings, 1);
    return h;
}

// YAJL's verdict on the whole text as one piece, from a parser without
// callbacks: the error of a text parsed in two pieces that fails in its
// second piece, whose offset YAJL counts from the start of that piece.
yajl_handle parse_whole(builder *b, yajl_alloc_funcs *funcs, const unsigned char *text) {
    yajl_handle h = new_handle(b, nullptr, funcs);
    b->handle = h;
    if (yajl_parse(h, text, b->json_len) == yajl_status_ok)
        yajl_complete_parse(h);
    return h;
}

// Parses the first `head` bytes of the builder's text (bracket_end, or all
// of it when that is 0); unless its root has closed at the last of them,
// the rest and the text's end. The error text of a syntax error is YAJL's
// for the whole text as one piece, copied into the arena. The caller
// releases YAJL's heap blocks and the builder's stack, whatever the outcome.
tree_status run_parser(builder *b, size_t head) {
    // After a jump back here only *b is read, which lives outside this frame.
    if (setjmp(b->on_exhausted) != 0)
        return tree_status::no_memory;

    yajl_alloc_funcs funcs = {yajl_block_malloc, yajl_block_realloc, yajl_block_free, b};
    b->handle = new_handle(b, &tree_callbacks, &funcs);
    const auto *text = reinterpret_cast<const unsigned char *>(b->json);
    const size_t first = head > 0 ? head : b->json_len;
    yajl_status st = yajl_parse(b->handle, text, first);
    bool in_pieces = false;
    if (st == yajl_status_ok && !(head > 0 && b->root_end == head)) {
        if (first < b->json_len) {
            in_pieces = true;
            st = yajl_parse(b->handle, text + first, b->json_len - first);
        }
        if (st == yajl_status_ok)
            st = yajl_complete_parse(b->handle);
    }

    tree_status result = tree_status::ok;
    if (st == yajl_status_client_canceled || b->no_memory) {
        result = tree_status::no_memory;
    } else if (st != yajl_status_ok) {
        if (in_pieces) {
            yajl_free(b->handle);
            b->handle = parse_whole(b, &funcs, text);
        }
        unsigned char *err = yajl_get_error(b->handle, 1, text, b->json_len);
        // Cut as a buffer of max_error_len + 1 bytes would hold it.
        size_t len = err ? std::strlen(reinterpret_cast<const char *>(err)) : 0;
        if (len > max_error_len)
            len = max_error_len;
        char *copy = static_cast<char *>(b->t->alloc(len + 1));
        if (copy) {
            std::memcpy(copy, err, len);
            copy[len] = '\0';
            b->t->error = copy;
            b->t->error_len = len;
        }
        yajl_free_error(b->handle, err);
        b->t->root = nullptr;
        result = copy ? tree_status::syntax : tree_status::no_memory;
    }
    yajl_free(b->handle);
    b->handle = nullptr;
    return result;
}

} // namespace

tree_status tree_parse(const char *json, size_t len, tree **out) noexcept {
    tree *t = new_tree();
    if (!t)
        return tree_status::no_memory;
    builder b;
    b.t = t;
    b.json = json;
    b.json_len = len;
    b.key = nullptr;
    b.key_len = 0;
    b.no_memory = false;
    b.stack = b.stack_inline;
    b.top = nullptr;
    b.depth = 0;
    b.stack_cap = inline_stack;
    b.handle = nullptr;
    b.root_end = 0;
    b.n_yajl_blocks = 0;
    b.yajl_area_used = 0;

    tree_status result = run_parser(&b, bracket_end(json, len));
    b.release_yajl_blocks();
    b.release_stack();
    if (result == tree_status::no_memory) {
        tree_free(t);
        return result;
    }
    *out = t;
    return result;
}

} // namespace vlox
