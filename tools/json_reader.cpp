// The tool's JSON reader (json_reader.h): one pass over the text, without
// recursion (an explicit stack of open containers), into blocks of a
// per-document arena.
#include "json_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vlox_tool {

namespace {

// Blocks of at least this many bytes; a larger request gets a block of its
// own size.
constexpr size_t block_size = 16384;

struct block {
    block *prev;
    size_t used;
    size_t cap;
};

char *block_data(block *b) {
    return reinterpret_cast<char *>(b + 1);
}

} // namespace

struct json_doc {
    block *blocks = nullptr;
    json_value *root = nullptr;

    // `n` bytes aligned for a pointer, or null when the heap is exhausted.
    void *alloc(size_t n) noexcept {
        n = (n + alignof(void *) - 1) & ~(alignof(void *) - 1);
        if (!blocks || blocks->cap - blocks->used < n) {
            size_t cap = n > block_size ? n : block_size;
            auto *b = static_cast<block *>(std::malloc(sizeof(block) + cap));
            if (!b)
                return nullptr;
            b->prev = blocks;
            b->used = 0;
            b->cap = cap;
            blocks = b;
        }
        void *p = block_data(blocks) + blocks->used;
        blocks->used += n;
        return p;
    }
};

namespace {

// The blanks of YAJL's lexer.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A string as read: the text that the library holds, whether that is the
// text as sent, and the string as written.
struct string_read {
    const char *text;
    uint32_t len;
    bool exact;
    bool cut;
    const char *src;
    uint32_t src_len;
};

// An open container and the last value placed into it.
struct open_container {
    json_value *container;
    json_value *last;
};

class reader {
  public:
    reader(const char *text, json_doc *doc, char *error, size_t error_size) noexcept
        : start_(text), p_(text), end_(text + std::strlen(text)), doc_(doc), error_(error),
          error_size_(error_size) {}
    reader(const reader &) = delete;
    reader &operator=(const reader &) = delete;
    ~reader() { std::free(stack_); }

    bool read() noexcept;

  private:
    bool fail(const char *what) noexcept;
    bool skip() noexcept;
    bool read_string(string_read *out) noexcept;
    bool read_value(const string_read *key, bool *opened) noexcept;
    json_value *place(json_kind kind, const string_read *key) noexcept;
    bool push(json_value *c) noexcept;
    bool close_containers() noexcept;

    const char *start_;
    const char *p_;
    const char *end_;
    json_doc *doc_;
    char *error_;
    size_t error_size_;
    open_container *stack_ = nullptr;
    size_t depth_ = 0;
    size_t cap_ = 0;
};

// The reason, with the line and column of the byte where reading stopped.
bool reader::fail(const char *what) noexcept {
    unsigned long line = 1, column = 1;
    for (const char *q = start_; q < p_; q++) {
        if (*q == '\n') {
            line++;
            column = 1;
        } else {
            column++;
        }
    }
    if (error_size_ > 0)
        std::snprintf(error_, error_size_, "line %lu, column %lu: %s", line, column, what);
    return false;
}

// Passes over blanks and comments.
bool reader::skip() noexcept {
    for (;;) {
        while (p_ < end_ && is_blank(*p_))
            p_++;
        if (end_ - p_ < 2 || p_[0] != '/')
            return true;
        if (p_[1] == '/') {
            const void *nl = std::memchr(p_, '\n', static_cast<size_t>(end_ - p_));
            p_ = nl ? static_cast<const char *>(nl) + 1 : end_;
        } else if (p_[1] == '*') {
            const char *q = p_ + 2;
            while (q + 1 < end_ && !(q[0] == '*' && q[1] == '/'))
                q++;
            if (q + 1 >= end_)
                return fail("comment not closed");
            p_ = q + 2;
        } else {
            return true;
        }
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits at `p` (which has at least four bytes), or -1.
long hex4(const char *p) {
    long v = 0;
    for (int i = 0; i < 4; i++) {
        int d = hex_digit(p[i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

char *put_utf8(char *out, unsigned long cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// A string at the opening quote: its text in place when it has no escape,
// else decoded into the arena (never longer than as written) as YAJL
// decodes it, and cut at its first NUL. A high surrogate followed by any
// \u escape makes one code point with it by YAJL's formula (the one of a
// pair when the second is a low surrogate), one followed by anything else
// is '?'; a low surrogate alone is encoded as if it were a code point.
bool reader::read_string(string_read *out) noexcept {
    const char *q = ++p_;
    bool escaped = false;
    while (q < end_ && *q != '"') {
        if (*q == '\\') {
            escaped = true;
            if (++q == end_)
                break;
        }
        q++;
    }
    if (q >= end_)
        return fail("string not closed");
    size_t raw = static_cast<size_t>(q - p_);
    // raw > UINT32_MAX, written so that a 32-bit size_t does not make the
    // comparison one that always fails.
    if (raw / 2 > UINT32_MAX / 2)
        return fail("string too long");
    out->src = p_ - 1;
    out->src_len = static_cast<uint32_t>(raw + 2);
    out->exact = true;
    out->cut = false;
    if (!escaped) {
        out->text = p_;
        out->len = static_cast<uint32_t>(raw);
        p_ = q + 1;
        return true;
    }
    char *text = static_cast<char *>(doc_->alloc(raw + 1));
    if (!text)
        return fail("out of memory");
    char *o = text;
    const char *s = p_;
    while (s < q) {
        if (*s != '\\') {
            *o++ = *s++;
            continue;
        }
        char c = s[1];
        s += 2;
        switch (c) {
        case 'b':
            *o++ = '\b';
            break;
        case 'f':
            *o++ = '\f';
            break;
        case 'n':
            *o++ = '\n';
            break;
        case 'r':
            *o++ = '\r';
            break;
        case 't':
            *o++ = '\t';
            break;
        case 'u': {
            long cp = q - s >= 4 ? hex4(s) : -1;
            if (cp < 0) {
                p_ = s;
                return fail("bad \\u escape");
            }
            s += 4;
            if ((cp & 0xFC00) == 0xD800) {
                long second = q - s >= 6 && s[0] == '\\' && s[1] == 'u' ? hex4(s + 2) : -1;
                if (second < 0) {
                    *o++ = '?';
                    out->exact = false;
                    break;
                }
                out->exact &= (second & 0xFC00) == 0xDC00;
                cp = ((cp & 0x3F) << 10) | ((((cp >> 6) & 0xF) + 1) << 16) | (second & 0x3FF);
                s += 6;
            } else if ((cp & 0xFC00) == 0xDC00) {
                out->exact = false;
            } else if (cp == 0) {
                out->exact = false;
                out->cut = true;
            }
            o = put_utf8(o, static_cast<unsigned long>(cp));
            break;
        }
        default: // '"', '\\', '/'
            *o++ = c;
            break;
        }
    }
    *o = '\0';
    out->text = text;
    // Cut at the first NUL, which only an escape can give.
    out->len = static_cast<uint32_t>(std::strlen(text));
    p_ = q + 1;
    return true;
}

// A new value, the next of the innermost open container or the root.
json_value *reader::place(json_kind kind, const string_read *key) noexcept {
    auto *v = static_cast<json_value *>(doc_->alloc(sizeof(json_value)));
    if (!v) {
        fail("out of memory");
        return nullptr;
    }
    std::memset(v, 0, sizeof *v);
    v->kind = kind;
    v->key_exact = true;
    if (key) {
        v->key = key->text;
        v->key_len = key->len;
        v->key_exact = key->exact;
        v->key_src = key->src;
        v->key_src_len = key->src_len;
    }
    if (depth_ == 0) {
        doc_->root = v;
        return v;
    }
    open_container &top = stack_[depth_ - 1];
    v->parent = top.container;
    v->index = top.container->len++;
    if (top.last)
        top.last->next = v;
    else
        top.container->first = v;
    top.last = v;
    return v;
}

bool reader::push(json_value *c) noexcept {
    if (depth_ == cap_) {
        size_t cap = cap_ ? cap_ * 2 : 64;
        auto *grown = static_cast<open_container *>(std::realloc(stack_, cap * sizeof *stack_));
        if (!grown)
            return fail("out of memory");
        stack_ = grown;
        cap_ = cap;
    }
    stack_[depth_++] = open_container{c, nullptr};
    return true;
}

// One value at p_ (after its key, for a member): a scalar, or the opening of
// a container, which is pushed (`*opened`).
bool reader::read_value(const string_read *key, bool *opened) noexcept {
    *opened = false;
    if (p_ == end_)
        return fail("a value expected");
    char c = *p_;
    json_value *v = nullptr;
    if (c == '{' || c == '[') {
        v = place(c == '{' ? json_kind::object : json_kind::array, key);
        p_++;
        *opened = true;
        return v && push(v);
    }
    if (c == '"') {
        string_read str;
        if (!read_string(&str))
            return false;
        v = place(json_kind::string, key);
        if (!v)
            return false;
        v->text = str.text;
        v->len = str.len;
        v->exact = str.exact;
        v->cut = str.cut;
        v->src = str.src;
        v->src_len = str.src_len;
        return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        const char *q = p_;
        while (q < end_ && (*q == '-' || *q == '+' || *q == '.' || *q == 'e' || *q == 'E' ||
                            (*q >= '0' && *q <= '9')))
            q++;
        v = place(json_kind::number, key);
        if (!v)
            return false;
        v->text = p_;
        v->len = static_cast<uint32_t>(q - p_);
        v->src = v->text;
        v->src_len = v->len;
        p_ = q;
        return true;
    }
    static const struct {
        const char *word;
        json_kind kind;
    } literals[] = {{"true", json_kind::true_value},
                    {"false", json_kind::false_value},
                    {"null", json_kind::null}};
    for (const auto &l : literals) {
        size_t n = std::strlen(l.word);
        if (static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, l.word, n) == 0) {
            v = place(l.kind, key);
            if (!v)
                return false;
            v->src = p_;
            v->src_len = static_cast<uint32_t>(n);
            p_ += n;
            return true;
        }
    }
    return fail("a value expected");
}

char closing_of(const json_value *container) {
    return container->kind == json_kind::object ? '}' : ']';
}

// After a value: closes every container that ends here; then either the
// root is done or the comma before the next member or element is passed.
// Nothing after the root is read: the library has taken the text for JSON,
// so only blanks and comments follow it (a comment there may stay open).
bool reader::close_containers() noexcept {
    for (;;) {
        if (depth_ == 0)
            return true;
        if (!skip())
            return false;
        char closing = closing_of(stack_[depth_ - 1].container);
        if (p_ < end_ && *p_ == closing) {
            p_++;
            depth_--;
            continue;
        }
        if (p_ < end_ && *p_ == ',') {
            p_++;
            return skip();
        }
        return fail(closing == '}' ? "',' or '}' expected" : "',' or ']' expected");
    }
}

bool reader::read() noexcept {
    if (!skip())
        return false;
    for (;;) {
        // A value is due: the root, the first in a container just opened, or
        // the one after a comma.
        string_read key;
        bool member = depth_ > 0 && stack_[depth_ - 1].container->kind == json_kind::object;
        if (member) {
            if (p_ == end_ || *p_ != '"')
                return fail("a key expected");
            if (!read_string(&key) || !skip())
                return false;
            if (p_ == end_ || *p_ != ':')
                return fail("':' expected");
            p_++;
            if (!skip())
                return false;
        }
        bool opened;
        if (!read_value(member ? &key : nullptr, &opened))
            return false;
        if (opened) {
            if (!skip())
                return false;
            if (p_ == end_ || *p_ != closing_of(stack_[depth_ - 1].container))
                continue;
            p_++; // an empty container
            depth_--;
        }
        if (!close_containers())
            return false;
        if (depth_ == 0)
            return true;
    }
}

} // namespace

json_doc *json_read(const char *text, char *error, size_t error_size) noexcept {
    auto *doc = static_cast<json_doc *>(std::malloc(sizeof(json_doc)));
    if (!doc) {
        if (error_size > 0)
            std::snprintf(error, error_size, "out of memory");
        return nullptr;
    }
    doc->blocks = nullptr;
    doc->root = nullptr;
    reader r(text, doc, error, error_size);
    if (!r.read()) {
        json_free(doc);
        return nullptr;
    }
    return doc;
}

const json_value *json_root(const json_doc *doc) noexcept {
    return doc->root;
}

void json_free(json_doc *doc) noexcept {
    if (!doc)
        return;
    for (block *b = doc->blocks; b;) {
        block *prev = b->prev;
        std::free(b);
        b = prev;
    }
    std::free(doc);
}

const json_value *json_member(const json_value *obj, const char *key, size_t len) noexcept {
    if (!obj || obj->kind != json_kind::object)
        return nullptr;
    for (const json_value *m = obj->first; m; m = m->next) {
        if (m->key_len == len && (len == 0 || std::memcmp(m->key, key, len) == 0))
            return m;
    }
    return nullptr;
}

const char *json_kind_name(json_kind kind) noexcept {
    // In the order of json_kind.
    static const char *const names[] = {"string", "number", "object", "array",
                                        "true",   "false",  "null"};
    auto i = static_cast<size_t>(kind);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

} // namespace vlox_tool
