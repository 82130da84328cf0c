// vloxmsg --check: walks a message beside its type's description the way
// the library reads it, and reports every place where the record that the
// library makes of it does not hold what the message sends, with every
// failure, warning and report of the parse.
//
// What the library reads of an object (walk.cpp): for each field, the first
// member with its key, when it is of the field's JSON kind (any other kind,
// null included, reads as absent); a field read only under a condition, as
// the record's stored value of the tested field decides; a list read from
// another key when its own is no array. The fields are read in the
// description's order, and the first failure ends the parse.
//
// The record holds a value as sent when it is of the kind read (or null
// where the library reads an absent key the same), a text without a U+0000
// or an unpaired surrogate (the library's texts cannot hold them), a number
// whose value is the one stored (the low 32 bits of an integer, a number
// text's 64-bit value), an array whose elements are objects (or texts,
// where the element record holds one). A member that the library does not
// read is held when the record holds the same as if it were read: a second
// member of a key when it sends what the first one did, content that a
// rule keeps from being read when it sends nothing beyond what the record
// holds without it (null, 0, empty lists and objects).
//
// A member whose key the object's level does not read is silent unless the
// library reads its key at another level where an object lacks it (or at a
// level where it reads none), or it holds such a key inside: then it is the
// value of that key, sent in the wrong place. A level whose objects all
// hold the key has one of its own of the same name.
//
// The walk runs twice: the first notes, for each level of the description,
// the objects that the library reads there, which of them lack which keys,
// and what the library reads of each (so that a comparison with an object
// needs no second look at it); the second reports. Each pass visits every
// value a bounded number of times: the check is linear in the message's
// size (check_stats counts its steps).
#include "contract.h"

#include <cstdlib>
#include <cstring>

namespace vlox_tool {

namespace {

constexpr unsigned none = ~0u;
// Bounds of the descriptions, far above what they hold; check_message
// fails rather than check a description beyond them (test_contract checks
// a message of every type).
constexpr unsigned max_levels = 48;
constexpr unsigned max_entries = 48;
constexpr unsigned max_pattern = 256;
constexpr unsigned max_uses = 512;

// A field that an object of a level reads: the fields of records read in
// place (a header at the top level) are entries of the level that holds
// them.
struct entry {
    const vlox::field_desc *f;
    const vlox::record_desc *owner; // the description that holds f
    unsigned child = none;          // the level of f's object or elements
    unsigned main = none;           // a key read in place of another: that one's entry
    unsigned alt = none;            // the entry of the key read in place of this one
};

// A level of the description: the objects read with the same entries, at
// the keys `pattern` from the root ("[]" for the elements of an array).
struct level {
    char pattern[max_pattern];
    entry e[max_entries];
    unsigned n = 0;
    bool may_be_text = false; // its objects may be texts (the element itself)
    size_t instances = 0;
    const json_value *lacking[max_entries]; // the first object that lacks the entry's key
};

// A key that the library reads, at one level.
struct key_use {
    std::string_view key;
    unsigned level;
    unsigned entry;
};

// What the library reads of one object of a level.
struct sources {
    const json_value *first[max_entries]; // the first member with the entry's key, of any kind
    const json_value *read[max_entries];  // what it reads for the entry; null: the absent value
    bool alt_taken[max_entries];          // the entry's list is read from its other key
    bool unread[max_entries];             // a condition keeps the entry from being read
};

// What the first pass notes of an object: what the library reads of it, at
// the level it reads it for.
struct noted {
    const json_value *obj;
    unsigned level;
    const json_value **read;
    bool *alt_taken;
};

// Blocks of memory released together.
class arena {
  public:
    arena() noexcept = default;
    arena(const arena &) = delete;
    arena &operator=(const arena &) = delete;
    ~arena() {
        while (blocks_) {
            block *prev = blocks_->prev;
            std::free(blocks_);
            blocks_ = prev;
        }
    }
    void *alloc(size_t n) noexcept {
        n = (n + alignof(void *) - 1) & ~(alignof(void *) - 1);
        if (!blocks_ || blocks_->cap - blocks_->used < n) {
            size_t cap = n > 65536 ? n : 65536;
            auto *b = static_cast<block *>(std::malloc(sizeof(block) + cap));
            if (!b)
                return nullptr;
            b->prev = blocks_;
            b->used = 0;
            b->cap = cap;
            blocks_ = b;
        }
        void *p = reinterpret_cast<char *>(blocks_ + 1) + blocks_->used;
        blocks_->used += n;
        return p;
    }

  private:
    struct block {
        block *prev;
        size_t used;
        size_t cap;
    };
    block *blocks_ = nullptr;
};

bool same_key(std::string_view key, const char *s, size_t n) {
    return key.size() == n && !key.empty() && std::memcmp(key.data(), s, n) == 0;
}

const char *ordinal(unsigned n, char *buf, size_t size) {
    static const char *const words[] = {"first", "second", "third", "fourth", "fifth"};
    if (n >= 1 && n <= 5)
        return words[n - 1];
    std::snprintf(buf, size, "%uth", n);
    return buf;
}

class checker {
  public:
    checker(finding_list &out, const row &r, const check_options &o, check_stats *stats) noexcept
        : out_(out), row_(r), options_(o), stats_(stats) {}
    checker(const checker &) = delete;
    checker &operator=(const checker &) = delete;
    ~checker() {
        std::free(levels_);
        std::free(notes_);
        std::free(ancestors_);
    }

    bool run(const json_value *root) noexcept;

  private:
    // The levels of the description.
    unsigned build(const vlox::record_desc &d, const char *pattern) noexcept;
    void flatten(level &l, const vlox::record_desc &d) noexcept;
    unsigned entry_of(const level &l, const char *key, size_t len) noexcept;

    // What the library reads.
    const json_value *member(const json_value *obj, std::string_view key) noexcept;
    void resolve(const json_value *obj, unsigned L, sources &s) noexcept;
    bool passes(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept;
    int32_t tested_value(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept;
    const json_value *counted_array(const json_value *obj, const entry &e) noexcept;
    bool shares_count(const entry &e) noexcept;
    int32_t record_int(const json_value *holder, unsigned L, unsigned i,
                       const json_value *src) noexcept;
    bool lookup(const json_value *obj, unsigned L, const json_value ***read, const bool **alt_taken,
                sources &scratch) noexcept;
    void note(const json_value *obj, unsigned L, const sources &s) noexcept;
    const json_value *record_source(unsigned L, unsigned i, const json_value *const *read,
                                    const bool *alt_taken) noexcept;

    // Whether the record holds a value sent.
    bool held(const json_value *v, unsigned L, unsigned i, const json_value *src,
              const json_value *holder) noexcept;
    bool held_element(const json_value *v, unsigned C, const json_value *src) noexcept;
    bool held_object(const json_value *v, unsigned C, const json_value *obj) noexcept;
    bool absent(const json_value *src, unsigned L, unsigned i, const json_value *holder) noexcept;
    bool misplaced(const char *key, size_t len, unsigned here, const json_value **lacking,
                   unsigned *empty_level) noexcept;
    const json_value *misplaced_inside(const json_value *v, const json_value **lacking,
                                       unsigned *empty_level) noexcept;

    // The walk.
    void visit(const json_value *obj, unsigned L) noexcept;
    void read_present(const json_value *v, unsigned L, unsigned i,
                      const json_value *holder) noexcept;
    void read_elements(const json_value *arr, unsigned L, unsigned i) noexcept;
    void read_count(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept;
    void read_alternatives(const json_value *obj, unsigned L, unsigned i,
                           const sources &s) noexcept;
    void missing(const json_value *obj, const json_value *m, unsigned L, unsigned i,
                 const vlox::field_desc *alt) noexcept;
    void not_read_by_condition(const json_value *obj, unsigned L, unsigned i,
                               const sources &s) noexcept;
    void check_text_count(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept;
    void check_text(const json_value *v) noexcept;
    void check_members(const json_value *obj, unsigned L, const sources &s) noexcept;
    void unread_member(const json_value *m, unsigned L) noexcept;

    // Findings.
    void path_of(const json_value *v, text_buf &out) noexcept;
    void where(const json_value *lacking, unsigned empty_level, text_buf &out) noexcept;
    void add(finding_kind kind, const json_value *at, const json_value *holder,
             std::string_view key, const text_buf &message, const json_value *sent,
             std::string_view record) noexcept;
    // (A C string is not made a view by the view's own constructor: see
    // view_of.)
    void add(finding_kind kind, const json_value *at, const json_value *holder,
             std::string_view key, const text_buf &message, const json_value *sent,
             const char *record) noexcept {
        add(kind, at, holder, key, message, sent, view_of(record));
    }
    // A failure of the parse, which ends it (and the check's second pass).
    void fail(int32_t result) noexcept {
        if (noting_)
            return;
        failed_ = true;
        out_.result = result;
    }
    void step(uint64_t n = 1) noexcept { steps_ += n; }

    finding_list &out_;
    const row &row_;
    check_options options_;
    check_stats *stats_;
    uint64_t steps_ = 0;
    bool noting_ = true;
    bool failed_ = false;
    bool no_memory_ = false;
    level *levels_ = nullptr;
    unsigned n_levels_ = 0;
    bool too_large_ = false;
    key_use uses_[max_uses];
    unsigned n_uses_ = 0;
    // What the first pass notes, by object, in a table of open addressing.
    noted *notes_ = nullptr;
    size_t notes_cap_ = 0;
    size_t n_notes_ = 0;
    arena mem_;
    const json_value **ancestors_ = nullptr;
    size_t ancestors_cap_ = 0;
};

// ---------------------------------------------------------------------------
// The levels of the description
// ---------------------------------------------------------------------------

void checker::flatten(level &l, const vlox::record_desc &d) noexcept {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        if (f.kind == vlox::field_kind::record && f.key.empty()) {
            flatten(l, *f.sub);
            continue;
        }
        if (l.n == max_entries) {
            too_large_ = true;
            return;
        }
        entry &e = l.e[l.n];
        e = entry{};
        e.f = &f;
        e.owner = &d;
        // The key read in place of the one before it fills that one's field.
        if (f.sent == vlox::sent_as::other_key && l.n > 0) {
            e.main = l.n - 1;
            l.e[l.n - 1].alt = l.n;
        }
        if (f.kind == vlox::field_kind::self_text)
            l.may_be_text = true;
        l.n++;
    }
}

unsigned checker::build(const vlox::record_desc &d, const char *pattern) noexcept {
    if (n_levels_ == max_levels) {
        too_large_ = true;
        return none;
    }
    unsigned L = n_levels_++;
    level &l = levels_[L];
    std::snprintf(l.pattern, sizeof l.pattern, "%s", pattern);
    flatten(l, d);
    for (unsigned i = 0; i < l.n; i++) {
        const vlox::field_desc &f = *l.e[i].f;
        if (f.kind != vlox::field_kind::record && f.kind != vlox::field_kind::array)
            continue;
        char below[max_pattern];
        std::snprintf(
            below, sizeof below, "%s%s%.*s%s", pattern, *pattern ? "/" : "",
            static_cast<int>(f.key.size()), f.key.data(),
            f.kind == vlox::field_kind::array && f.sent != vlox::sent_as::one_object ? "[]" : "");
        unsigned child = build(*f.sub, below);
        levels_[L].e[i].child = child;
    }
    for (unsigned i = 0; i < levels_[L].n; i++) {
        const vlox::field_desc &f = *levels_[L].e[i].f;
        if (f.key.empty())
            continue;
        if (n_uses_ == max_uses) {
            too_large_ = true;
            break;
        }
        uses_[n_uses_++] = key_use{f.key, L, i};
    }
    return L;
}

// The first entry of the level that reads `key`; none when no entry does.
unsigned checker::entry_of(const level &l, const char *key, size_t len) noexcept {
    for (unsigned i = 0; i < l.n; i++) {
        step();
        if (same_key(l.e[i].f->key, key, len))
            return i;
    }
    return none;
}

// ---------------------------------------------------------------------------
// What the library reads
// ---------------------------------------------------------------------------

// The first member with the key, whatever its kind (null for no object).
const json_value *checker::member(const json_value *obj, std::string_view key) noexcept {
    if (!obj || obj->kind != json_kind::object)
        return nullptr;
    for (const json_value *m = obj->first; m; m = m->next) {
        step();
        if (same_key(key, m->key, m->key_len))
            return m;
    }
    return nullptr;
}

void checker::resolve(const json_value *obj, unsigned L, sources &s) noexcept {
    const level &l = levels_[L];
    for (unsigned i = 0; i < l.n; i++) {
        s.first[i] = s.read[i] = nullptr;
        s.alt_taken[i] = s.unread[i] = false;
    }
    if (obj && obj->kind == json_kind::object) {
        for (const json_value *m = obj->first; m; m = m->next) {
            for (unsigned i = 0; i < l.n; i++) {
                step();
                if (!s.first[i] && same_key(l.e[i].f->key, m->key, m->key_len))
                    s.first[i] = m;
            }
        }
    }
    for (unsigned i = 0; i < l.n; i++) {
        const entry &e = l.e[i];
        const vlox::field_desc &f = *e.f;
        if (f.kind == vlox::field_kind::self_text) {
            s.read[i] = obj && obj->kind == json_kind::string ? obj : nullptr;
            continue;
        }
        if (e.main != none)
            continue;
        if (is_conditional(f) && !passes(obj, L, i, s)) {
            s.unread[i] = true;
            continue;
        }
        const json_value *m = s.first[i];
        if (m && m->kind == read_kind(f)) {
            s.read[i] = m;
        } else if (e.alt != none) {
            const json_value *a = s.first[e.alt];
            if (a && a->kind == read_kind(*l.e[e.alt].f)) {
                s.read[i] = a;
                s.alt_taken[i] = true;
            }
        }
    }
}

// The integer that the condition of entry i tests, as the record stores it:
// the low 32 bits of the tested field's number (the first member with its
// key, in the object that the field is read from), 0 when it is no number.
int32_t checker::tested_value(const json_value *obj, unsigned L, unsigned i,
                              const sources &s) noexcept {
    const entry &e = levels_[L].e[i];
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *tested = referred_field(*e.owner, *e.f, &via);
    if (!tested)
        return 0;
    const json_value *m = nullptr;
    if (via) {
        const json_value *holder = member(obj, via->key);
        m = holder && holder->kind == json_kind::object ? member(holder, tested->key) : nullptr;
    } else {
        unsigned t = entry_of(levels_[L], tested->key.data(), tested->key.size());
        m = t != none ? s.first[t] : member(obj, tested->key);
    }
    if (!m || m->kind != json_kind::number)
        return 0;
    bool plain;
    return low_32_bits(number_value(m->text, m->len, &plain));
}

bool checker::passes(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept {
    const entry &e = levels_[L].e[i];
    const vlox::field_rule &r = rule_of(*e.f);
    switch (r.read_if) {
    case vlox::read_test::always:
        return true;
    case vlox::read_test::equals:
        return tested_value(obj, L, i, s) == r.if_value;
    case vlox::read_test::differs:
        return tested_value(obj, L, i, s) != r.if_value;
    case vlox::read_test::is_array:
        break;
    }
    std::string_view key = condition_key(*e.owner, r);
    if (key.empty())
        return false;
    unsigned t = entry_of(levels_[L], key.data(), key.size());
    const json_value *m = t != none ? s.first[t] : member(obj, key);
    return m && m->kind == json_kind::array;
}

// The array whose length the entry announces, in the object that holds the
// entry, as the library finds it; null when it is not there.
const json_value *checker::counted_array(const json_value *obj, const entry &e) noexcept {
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *counted = referred_field(*e.owner, *e.f, &via);
    if (!counted)
        return nullptr;
    const json_value *holder = obj;
    if (via) {
        holder = member(obj, via->key);
        if (!holder || holder->kind != json_kind::object)
            return nullptr;
    }
    const json_value *arr = member(holder, counted->key);
    return arr && arr->kind == json_kind::array ? arr : nullptr;
}

// Whether the entry is an integer that announces the length of an array
// whose count is the entry's own field: the length replaces it.
bool checker::shares_count(const entry &e) noexcept {
    const vlox::field_rule &r = rule_of(*e.f);
    if (e.f->kind != vlox::field_kind::integer || !r.announces)
        return false;
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *counted = referred_field(*e.owner, *e.f, &via);
    return counted && counted->count_off + (via ? via->offset : 0) == e.f->offset;
}

// What the record's integer field of entry i holds when the library reads
// `src` for it (null: nothing), in the object `holder`.
int32_t checker::record_int(const json_value *holder, unsigned L, unsigned i,
                            const json_value *src) noexcept {
    const entry &e = levels_[L].e[i];
    if (shares_count(e)) {
        if (const json_value *arr = counted_array(holder, e))
            return static_cast<int32_t>(arr->len);
    }
    bool plain;
    int32_t v = src && src->kind == json_kind::number
                    ? low_32_bits(number_value(src->text, src->len, &plain))
                    : 0;
    const code_rule *c = code_rule_of(row_, *e.f);
    return c && v == c->sent ? c->stored : v;
}

// The source of the record's field that a member of entry i's key lands
// in: the entry's own, or for a key read in place of another, that one's
// when it was read from this key.
const json_value *checker::record_source(unsigned L, unsigned i, const json_value *const *read,
                                         const bool *alt_taken) noexcept {
    const entry &e = levels_[L].e[i];
    if (e.main != none)
        return alt_taken[e.main] ? read[e.main] : nullptr;
    return read[i];
}

void checker::note(const json_value *obj, unsigned L, const sources &s) noexcept {
    if (!obj || obj->kind != json_kind::object)
        return;
    // The table stays at most half full.
    if (2 * (n_notes_ + 1) > notes_cap_) {
        size_t cap = notes_cap_ ? notes_cap_ * 2 : 1024;
        auto *grown = static_cast<noted *>(std::calloc(cap, sizeof(noted)));
        if (!grown) {
            no_memory_ = true;
            return;
        }
        for (size_t k = 0; k < notes_cap_; k++) {
            if (!notes_[k].obj)
                continue;
            size_t h = (reinterpret_cast<uintptr_t>(notes_[k].obj) >> 3) & (cap - 1);
            while (grown[h].obj) {
                step();
                h = (h + 1) & (cap - 1);
            }
            grown[h] = notes_[k];
        }
        std::free(notes_);
        notes_ = grown;
        notes_cap_ = cap;
    }
    const level &l = levels_[L];
    auto *read = static_cast<const json_value **>(mem_.alloc(l.n * sizeof(json_value *) + 1));
    auto *alt = static_cast<bool *>(mem_.alloc(l.n + 1));
    if (!read || !alt) {
        no_memory_ = true;
        return;
    }
    for (unsigned i = 0; i < l.n; i++) {
        read[i] = s.read[i];
        alt[i] = s.alt_taken[i];
    }
    size_t h = (reinterpret_cast<uintptr_t>(obj) >> 3) & (notes_cap_ - 1);
    while (notes_[h].obj && notes_[h].obj != obj) {
        step();
        h = (h + 1) & (notes_cap_ - 1);
    }
    if (!notes_[h].obj)
        n_notes_++;
    notes_[h] = noted{obj, L, read, alt};
}

// What the library reads of an object of level L: noted by the first pass
// when it read the object there, else found anew into `scratch`.
bool checker::lookup(const json_value *obj, unsigned L, const json_value ***read,
                     const bool **alt_taken, sources &scratch) noexcept {
    if (notes_cap_ > 0 && obj) {
        size_t h = (reinterpret_cast<uintptr_t>(obj) >> 3) & (notes_cap_ - 1);
        while (notes_[h].obj) {
            step();
            if (notes_[h].obj == obj) {
                if (notes_[h].level != L)
                    break;
                *read = notes_[h].read;
                *alt_taken = notes_[h].alt_taken;
                return true;
            }
            h = (h + 1) & (notes_cap_ - 1);
        }
    }
    resolve(obj, L, scratch);
    *read = scratch.read;
    *alt_taken = scratch.alt_taken;
    return false;
}

// ---------------------------------------------------------------------------
// Whether the record holds a value sent
// ---------------------------------------------------------------------------

// Whether the record holds `v`, sent for entry i of level L, when the library
// reads `src` (null: nothing) for that field, in the object `holder`.
bool checker::held(const json_value *v, unsigned L, unsigned i, const json_value *src,
                   const json_value *holder) noexcept {
    step();
    const entry &e = levels_[L].e[i];
    const vlox::field_desc &f = *e.f;
    if (v->kind == json_kind::null)
        return absent(src, L, i, holder);
    if (v->kind != read_kind(f))
        return false;
    bool plain;
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        return v->exact && src && src->len == v->len &&
               (v->len == 0 || std::memcmp(src->text, v->text, v->len) == 0);
    case vlox::field_kind::number_text:
        return number_is(v->text, v->len, src ? number_value(src->text, src->len, &plain) : 0);
    case vlox::field_kind::integer:
        return number_is(v->text, v->len, record_int(holder, L, i, src));
    case vlox::field_kind::record:
        return held_object(v, e.child, src);
    case vlox::field_kind::array:
        break;
    }
    if (f.sent == vlox::sent_as::one_object)
        return held_object(v, e.child, src);
    if (v->len != (src ? src->len : 0))
        return false;
    const json_value *s = src ? src->first : nullptr;
    for (const json_value *x = v->first; x; x = x->next, s = s ? s->next : nullptr) {
        if (!held_element(x, e.child, s))
            return false;
    }
    return true;
}

bool checker::held_element(const json_value *v, unsigned C, const json_value *src) noexcept {
    if (v->kind == json_kind::object)
        return held_object(v, C, src && src->kind == json_kind::object ? src : nullptr);
    if (v->kind != json_kind::string || !levels_[C].may_be_text)
        return false;
    for (unsigned i = 0; i < levels_[C].n; i++) {
        if (levels_[C].e[i].f->kind == vlox::field_kind::self_text)
            return held(v, C, i, src && src->kind == json_kind::string ? src : nullptr, src);
    }
    return false;
}

// Whether the record of level C that the library reads from `obj` (null:
// from nothing) is what the object `v` sends: it holds every member of `v`
// that it reads, and nothing where `v` sends no key.
bool checker::held_object(const json_value *v, unsigned C, const json_value *obj) noexcept {
    const level &c = levels_[C];
    const json_value **read = nullptr;
    const bool *alt_taken = nullptr;
    sources scratch;
    lookup(obj, C, &read, &alt_taken, scratch);
    bool sent[max_entries] = {};
    for (const json_value *m = v->first; m; m = m->next) {
        step();
        unsigned i = entry_of(c, m->key, m->key_len);
        if (i == none) {
            const json_value *lacking = nullptr;
            unsigned empty_level = none;
            if (misplaced(m->key, m->key_len, C, &lacking, &empty_level) ||
                misplaced_inside(m, &lacking, &empty_level))
                return false;
            continue;
        }
        sent[c.e[i].main != none ? c.e[i].main : i] = true;
        if (!held(m, C, i, record_source(C, i, read, alt_taken), obj))
            return false;
    }
    for (unsigned i = 0; i < c.n; i++) {
        if (!sent[i] && c.e[i].main == none && c.e[i].f->kind != vlox::field_kind::self_text &&
            !absent(read[i], C, i, obj))
            return false;
    }
    return true;
}

// Whether the record's field of entry i holds its absent value when the
// library reads `src` for it (null, 0, "0", no elements, a record of
// absent values).
bool checker::absent(const json_value *src, unsigned L, unsigned i,
                     const json_value *holder) noexcept {
    step();
    const entry &e = levels_[L].e[i];
    const vlox::field_desc &f = *e.f;
    bool plain;
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        return !src;
    case vlox::field_kind::number_text:
        return !src || number_value(src->text, src->len, &plain) == 0;
    case vlox::field_kind::integer:
        return record_int(holder, L, i, src) == 0;
    case vlox::field_kind::record:
        break;
    case vlox::field_kind::array:
        if (f.sent != vlox::sent_as::one_object)
            return !src || src->len == 0;
        break;
    }
    if (!src)
        return true;
    const json_value **read = nullptr;
    const bool *alt_taken = nullptr;
    sources scratch;
    lookup(src, e.child, &read, &alt_taken, scratch);
    const level &c = levels_[e.child];
    for (unsigned j = 0; j < c.n; j++) {
        if (c.e[j].main == none && c.e[j].f->kind != vlox::field_kind::self_text &&
            !absent(read[j], e.child, j, src))
            return false;
    }
    return true;
}

// Whether a member with `key`, which level `here` does not read (none: a
// member of an object that the library does not read at all), is the value
// of a key that the library reads at another level: one where an object
// lacks it (`*lacking`, the first), or where it reads no object at all
// (`*empty_level`), unless another level's objects all hold the key.
bool checker::misplaced(const char *key, size_t len, unsigned here, const json_value **lacking,
                        unsigned *empty_level) noexcept {
    bool read_elsewhere = false, all_empty = true;
    unsigned first_empty = none;
    for (unsigned u = 0; u < n_uses_; u++) {
        step();
        const key_use &use = uses_[u];
        if (use.level == here || !same_key(use.key, key, len))
            continue;
        read_elsewhere = true;
        const level &l = levels_[use.level];
        if (l.instances == 0) {
            if (first_empty == none)
                first_empty = use.level;
            continue;
        }
        all_empty = false;
        if (l.lacking[use.entry]) {
            *lacking = l.lacking[use.entry];
            return true;
        }
    }
    if (!read_elsewhere || !all_empty)
        return false;
    *empty_level = first_empty;
    return true;
}

// The first member inside `v` (a value that the library does not read) that
// is the value of a key that the library reads elsewhere; null when none
// is. The values inside such a member are not looked at.
const json_value *checker::misplaced_inside(const json_value *v, const json_value **lacking,
                                            unsigned *empty_level) noexcept {
    if (v->kind != json_kind::object && v->kind != json_kind::array)
        return nullptr;
    // Depth first through the parent links: no stack, whatever the nesting.
    const json_value *x = v->first;
    while (x) {
        step();
        bool found = x->parent->kind == json_kind::object &&
                     misplaced(x->key, x->key_len, none, lacking, empty_level);
        if (found)
            return x;
        if ((x->kind == json_kind::object || x->kind == json_kind::array) && x->first) {
            x = x->first;
            continue;
        }
        while (x && x != v && !x->next) {
            step();
            x = x->parent;
        }
        x = x && x != v ? x->next : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Findings
// ---------------------------------------------------------------------------

// The path of a value: its keys from the root separated by '/', "[N]" for
// an array element; nothing for the root.
void checker::path_of(const json_value *v, text_buf &out) noexcept {
    size_t n = 0;
    for (const json_value *a = v; a->parent; a = a->parent) {
        step();
        if (n == ancestors_cap_) {
            size_t cap = ancestors_cap_ ? ancestors_cap_ * 2 : 64;
            auto *grown = static_cast<const json_value **>(
                std::realloc(ancestors_, cap * sizeof *ancestors_));
            if (!grown) {
                no_memory_ = true;
                return;
            }
            ancestors_ = grown;
            ancestors_cap_ = cap;
        }
        ancestors_[n++] = a;
    }
    while (n > 0) {
        const json_value *a = ancestors_[--n];
        if (a->parent->kind == json_kind::array) {
            out.addf("[%u]", a->index);
        } else {
            if (a->parent->parent)
                out.add_char('/');
            out.add_key(a->key, a->key_len);
        }
    }
}

// " at the top level" or " in PLACE": where the library reads a key, for
// the lacking object or the level without objects that misplaced() found.
void checker::where(const json_value *lacking, unsigned empty_level, text_buf &out) noexcept {
    if (lacking ? !lacking->parent : !*levels_[empty_level].pattern) {
        out.add(" at the top level");
        return;
    }
    out.add(" in ");
    if (lacking)
        path_of(lacking, out);
    else
        out.add(levels_[empty_level].pattern);
}

// A finding at the value `at`, or at the member `key` that the object
// `holder` lacks; `sent` is the value sent (null: nothing).
void checker::add(finding_kind kind, const json_value *at, const json_value *holder,
                  std::string_view key, const text_buf &message, const json_value *sent,
                  std::string_view record) noexcept {
    if (noting_)
        return;
    text_buf path;
    if (at) {
        path_of(at, path);
    } else {
        path_of(holder, path);
        if (holder->parent)
            path.add_char('/');
        path.add_key(key.data(), key.size());
    }
    const char *s = nullptr;
    size_t s_len = 0;
    if (sent && sent->kind == json_kind::object) {
        s = "{...}";
        s_len = 5;
    } else if (sent && sent->kind == json_kind::array) {
        s = "[...]";
        s_len = 5;
    } else if (sent) {
        s = sent->src;
        s_len = sent->src_len;
    }
    if (path.failed() || message.failed())
        no_memory_ = true;
    out_.add(kind, std::string_view(path.data(), path.size()),
             std::string_view(message.data(), message.size()), s, s_len, record);
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------

void checker::check_text(const json_value *v) noexcept {
    if (v->exact || noting_)
        return;
    text_buf m, record;
    record.add_json_string(v->text, v->len);
    if (v->cut)
        m.addf("text cut at U+0000 after %u byte%s, read as ", v->len, v->len == 1 ? "" : "s");
    else
        m.add("text with an unpaired surrogate, read as ");
    m.add(record.data(), record.size());
    m.add(v->cut ? " (the library's texts end at U+0000)"
                 : " (the library's texts hold no unpaired surrogate)");
    add(finding_kind::text, v, nullptr, {}, m, v, std::string_view(record.data(), record.size()));
}

void checker::read_present(const json_value *v, unsigned L, unsigned i,
                           const json_value *holder) noexcept {
    const entry &e = levels_[L].e[i];
    const vlox::field_desc &f = *e.f;
    bool plain;
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        check_text(v);
        return;
    case vlox::field_kind::number_text: {
        int64_t value = number_value(v->text, v->len, &plain);
        if (noting_ || number_is(v->text, v->len, value))
            return;
        text_buf m, record;
        record.addf("\"%lld\"", static_cast<long long>(value));
        m.addf("%.*s, read as %s (the library reads an integer of 64 bits here, in plain digits)",
               static_cast<int>(v->len), v->text, record.data());
        add(finding_kind::number, v, nullptr, {}, m, v,
            std::string_view(record.data(), record.size()));
        return;
    }
    case vlox::field_kind::integer: {
        int32_t stored = record_int(holder, L, i, v);
        if (noting_)
            return;
        const code_rule *c = code_rule_of(row_, f);
        text_buf m, record;
        if (c && stored == c->stored &&
            low_32_bits(number_value(v->text, v->len, &plain)) == c->sent) {
            record.addf("%d %s", stored, c->consequence);
            m.addf("%.*s, read as %s", static_cast<int>(v->len), v->text, record.data());
            add(finding_kind::rule, v, nullptr, {}, m, v,
                std::string_view(record.data(), record.size()));
        } else if (!number_is(v->text, v->len, stored)) {
            record.addf("%d", stored);
            m.addf("%.*s, read as %d (the library reads an integer of 32 bits here, in plain "
                   "digits)",
                   static_cast<int>(v->len), v->text, stored);
            add(finding_kind::number, v, nullptr, {}, m, v,
                std::string_view(record.data(), record.size()));
        }
        return;
    }
    case vlox::field_kind::record:
        visit(v, e.child);
        return;
    case vlox::field_kind::array:
        break;
    }
    if (f.sent == vlox::sent_as::one_object)
        visit(v, e.child);
    else
        read_elements(v, L, i);
}

void checker::read_elements(const json_value *arr, unsigned L, unsigned i) noexcept {
    const entry &e = levels_[L].e[i];
    const unsigned C = e.child;
    if (rule_of(*e.f).not_empty && arr->len == 0) {
        text_buf m, record;
        record.addf("none: the parse fails with %d", row_.missing_result);
        m.addf("empty, the parse fails with %d (the library needs an element here)",
               row_.missing_result);
        add(finding_kind::empty_list, arr, nullptr, {}, m, arr,
            std::string_view(record.data(), record.size()));
        fail(row_.missing_result);
        return;
    }
    const bool may_be_text = levels_[C].may_be_text;
    for (const json_value *x = arr->first; x && !failed_; x = x->next) {
        step();
        if (x->kind != json_kind::object && !(may_be_text && x->kind == json_kind::string)) {
            // Still an element: the library reads its record with every
            // value absent.
            text_buf m;
            m.addf("%s, read as an element without values (the library reads an object%s here)",
                   json_kind_name(x->kind), may_be_text ? " or a text" : "");
            add(finding_kind::element, x, nullptr, {}, m, x, "an element without values");
        }
        visit(x, C);
    }
}

void checker::missing(const json_value *obj, const json_value *m, unsigned L, unsigned i,
                      const vlox::field_desc *alt) noexcept {
    const entry &e = levels_[L].e[i];
    const vlox::field_desc &f = *e.f;
    const vlox::field_rule &r = rule_of(f);
    // A JSON null reads as an absent key.
    if ((!m || m->kind == json_kind::null) && r.missing == vlox::when_missing::empty)
        return;
    text_buf msg, record;
    finding_kind kind = m ? finding_kind::other_kind : finding_kind::missing;
    msg.add(m ? json_kind_name(m->kind) : "missing");
    switch (r.missing) {
    case vlox::when_missing::fails:
    case vlox::when_missing::fails_silently:
        msg.addf(", the parse fails with %d", row_.missing_result);
        record.addf("none: the parse fails with %d", row_.missing_result);
        break;
    case vlox::when_missing::reported:
        kind = finding_kind::reported;
        msg.add(", the library reports an error and goes on");
        record.add("absent values, after a report");
        break;
    case vlox::when_missing::empty:
        switch (f.kind) {
        case vlox::field_kind::text:
            record.add("null");
            break;
        case vlox::field_kind::number_text:
            record.add("\"0\"");
            break;
        case vlox::field_kind::integer:
            record.add("0");
            break;
        default:
            record.add(read_kind(f) == json_kind::object ? "an empty object" : "an empty list");
            break;
        }
        msg.add(", read as ");
        msg.add(record.data(), record.size());
        break;
    }
    if (alt)
        msg.addf(" (the library reads %s here or in %.*s)", read_words(f),
                 static_cast<int>(alt->key.size()), alt->key.data());
    else if (m)
        msg.addf(" (the library reads %s here)", read_words(f));
    add(kind, m, obj, f.key, msg, m, std::string_view(record.data(), record.size()));
    if (is_required(r))
        fail(row_.missing_result);
}

void checker::not_read_by_condition(const json_value *obj, unsigned L, unsigned i,
                                    const sources &s) noexcept {
    const json_value *m = s.first[i];
    if (noting_ || !m || held(m, L, i, nullptr, obj))
        return;
    const entry &e = levels_[L].e[i];
    const vlox::field_rule &r = rule_of(*e.f);
    std::string_view key = condition_key(*e.owner, r);
    char cond[160];
    condition_words(*e.owner, r, cond, sizeof cond);
    text_buf msg;
    msg.add("not read, as ");
    if (r.read_if == vlox::read_test::is_array)
        msg.addf("%.*s is no array", static_cast<int>(key.size()), key.data());
    else
        msg.addf("%.*s reads as %d", static_cast<int>(key.size()), key.data(),
                 tested_value(obj, L, i, s));
    msg.addf(" (the library reads %.*s only when %s)", static_cast<int>(e.f->key.size()),
             e.f->key.data(), cond);
    add(finding_kind::condition, m, nullptr, {}, msg, m, "not read");
}

// An integer that announces the length of an array: the library warns when
// the two differ; the value is held when the record's field holds it (the
// array's length, for a count that the length replaces).
void checker::read_count(const json_value *obj, unsigned L, unsigned i, const sources &s) noexcept {
    const entry &e = levels_[L].e[i];
    const json_value *m = s.first[i];
    const json_value *v = s.read[i];
    const json_value *arr = counted_array(obj, e);
    if (!arr) {
        if (v)
            read_present(v, L, i, obj);
        else
            missing(obj, m, L, i, nullptr);
        return;
    }
    if (noting_)
        return;
    bool plain;
    const int32_t announced = v ? low_32_bits(number_value(v->text, v->len, &plain)) : 0;
    const auto len = static_cast<int32_t>(arr->len);
    const vlox::field_rule &r = rule_of(*e.f);
    text_buf msg, record;
    if (announced != len) {
        if (v) {
            msg.add(v->text, v->len);
            if (!number_is(v->text, v->len, announced))
                msg.addf(", read as %d", announced);
        } else {
            msg.addf("%s, read as 0", m ? json_kind_name(m->kind) : "missing");
        }
        msg.add(", but ");
        path_of(arr, msg);
        msg.addf(" has %u elements (the library warns \"%.*s\" and counts %u)", arr->len,
                 static_cast<int>(r.warning.size()), r.warning.data(), arr->len);
        record.addf("%d", shares_count(e) ? len : announced);
        add(finding_kind::count, m, obj, e.f->key, msg, m,
            std::string_view(record.data(), record.size()));
        return;
    }
    const int32_t stored = record_int(obj, L, i, v);
    if (v && !number_is(v->text, v->len, stored)) {
        record.addf("%d", stored);
        msg.addf("%.*s, read as %d (the library reads an integer of 32 bits here, in plain "
                 "digits)",
                 static_cast<int>(v->len), v->text, stored);
        add(finding_kind::number, v, nullptr, {}, msg, v,
            std::string_view(record.data(), record.size()));
    } else if (!v && m && m->kind != json_kind::null) {
        record.addf("%d", stored);
        msg.addf("%s, read as %d (the library reads an integer here)", json_kind_name(m->kind),
                 stored);
        add(finding_kind::other_kind, m, nullptr, {}, msg, m,
            std::string_view(record.data(), record.size()));
    }
}

// A text that announces the length of an array, compared as the library
// compares it: only when it is sent, read as strtol reads it.
void checker::check_text_count(const json_value *obj, unsigned L, unsigned i,
                               const sources &s) noexcept {
    const entry &e = levels_[L].e[i];
    const json_value *v = s.read[i];
    if (noting_ || !v || e.f->kind != vlox::field_kind::text)
        return;
    const json_value *arr = counted_array(obj, e);
    if (!arr)
        return;
    char *text = static_cast<char *>(std::malloc(size_t{v->len} + 1));
    if (!text) {
        no_memory_ = true;
        return;
    }
    if (v->len > 0)
        std::memcpy(text, v->text, v->len);
    text[v->len] = '\0';
    long announced = std::strtol(text, nullptr, 10);
    std::free(text);
    step(v->len);
    if (announced == static_cast<long>(arr->len))
        return;
    const vlox::field_rule &r = rule_of(*e.f);
    text_buf msg, record;
    msg.add_json_string(v->text, v->len);
    msg.add(", but ");
    path_of(arr, msg);
    msg.addf(" has %u elements (the library warns \"%.*s\" and counts %u)", arr->len,
             static_cast<int>(r.warning.size()), r.warning.data(), arr->len);
    record.add_json_string(v->text, v->len);
    add(finding_kind::count, v, nullptr, {}, msg, v,
        std::string_view(record.data(), record.size()));
}

void checker::read_alternatives(const json_value *obj, unsigned L, unsigned i,
                                const sources &s) noexcept {
    const entry &e = levels_[L].e[i];
    const entry &alt = levels_[L].e[e.alt];
    const json_value *m = s.first[i];
    const json_value *a = s.first[e.alt];
    text_buf msg;
    if (s.read[i] && !s.alt_taken[i]) {
        read_present(s.read[i], L, i, obj);
        if (!noting_ && a && !held(a, L, e.alt, nullptr, obj)) {
            msg.addf("not read (the library reads %.*s only when %.*s is no array)",
                     static_cast<int>(alt.f->key.size()), alt.f->key.data(),
                     static_cast<int>(e.f->key.size()), e.f->key.data());
            add(finding_kind::alternative, a, nullptr, {}, msg, a, "not read");
        }
        return;
    }
    if (s.alt_taken[i]) {
        if (m && m->kind != json_kind::null) {
            msg.addf("%s, not read (the library reads %s here, and reads %.*s instead)",
                     json_kind_name(m->kind), read_words(*e.f), static_cast<int>(alt.f->key.size()),
                     alt.f->key.data());
            add(finding_kind::other_kind, m, nullptr, {}, msg, m, "not read");
        }
        read_present(a, L, e.alt, obj);
        return;
    }
    if (a && a->kind != json_kind::null) {
        msg.addf("%s, not read (the library reads %s here)", json_kind_name(a->kind),
                 read_words(*alt.f));
        add(finding_kind::other_kind, a, nullptr, {}, msg, a, "not read");
    }
    missing(obj, m, L, i, alt.f);
}

// The members that no field reads: later members of a key read (the
// library reads the first), members that a rule keeps from being read,
// members of keys that the level does not read.
void checker::check_members(const json_value *obj, unsigned L, const sources &s) noexcept {
    const level &l = levels_[L];
    unsigned seen[max_entries] = {};
    for (const json_value *m = obj->first; m; m = m->next) {
        step();
        unsigned i = entry_of(l, m->key, m->key_len);
        if (i == none) {
            unread_member(m, L);
            continue;
        }
        const json_value *src = record_source(L, i, s.read, s.alt_taken);
        if (++seen[i] == 1) {
            // A key that the library reads only as it is cut at U+0000:
            // the record holds what was not sent under that key.
            if (!m->key_exact && !absent(src, L, i, obj)) {
                text_buf msg;
                msg.add("key ");
                msg.add(m->key_src, m->key_src_len);
                msg.add(", read as ");
                msg.add_json_string(m->key, m->key_len);
                msg.add(" (the library's keys end at U+0000)");
                add(finding_kind::key, m, nullptr, {}, msg, m, "read under the cut key");
            }
            continue;
        }
        if (held(m, L, i, src, obj))
            continue;
        char buf[16];
        text_buf msg;
        msg.addf("%s \"", ordinal(seen[i], buf, sizeof buf));
        msg.add_key(m->key, m->key_len);
        msg.add("\" not read (the first one is)");
        add(finding_kind::duplicate, m, nullptr, {}, msg, m, "the value of the first one");
    }
}

void checker::unread_member(const json_value *m, unsigned L) noexcept {
    const json_value *lacking = nullptr;
    unsigned empty_level = none;
    text_buf msg;
    if (misplaced(m->key, m->key_len, L, &lacking, &empty_level)) {
        msg.add("not read here (the library reads ");
        msg.add_key(m->key, m->key_len);
        where(lacking, empty_level, msg);
        msg.add_char(')');
        add(finding_kind::placement, m, nullptr, {}, msg, m, "not read");
        return;
    }
    if (const json_value *x = misplaced_inside(m, &lacking, &empty_level)) {
        msg.add("not read (the library reads ");
        msg.add_key(x->key, x->key_len);
        where(lacking, empty_level, msg);
        msg.add_char(')');
        add(finding_kind::placement, x, nullptr, {}, msg, x, "not read");
        return;
    }
    if (options_.unread) {
        msg.add("not read (the library does not read ");
        msg.add_key(m->key, m->key_len);
        msg.add(" here)");
        add(finding_kind::unread, m, nullptr, {}, msg, m, "not read");
    }
}

// An object that the library reads for level L (the root, an element: any
// value; one that is no object gives every field its absent value).
void checker::visit(const json_value *obj, unsigned L) noexcept {
    if (failed_ || no_memory_)
        return;
    const level &l = levels_[L];
    sources s;
    resolve(obj, L, s);
    if (noting_ && obj->kind == json_kind::object) {
        levels_[L].instances++;
        for (unsigned i = 0; i < l.n; i++) {
            if (!l.e[i].f->key.empty() && !s.first[i] && !levels_[L].lacking[i])
                levels_[L].lacking[i] = obj;
        }
    }
    if (noting_)
        note(obj, L, s);
    for (unsigned i = 0; i < l.n && !failed_; i++) {
        const entry &e = l.e[i];
        const vlox::field_desc &f = *e.f;
        if (f.kind == vlox::field_kind::self_text) {
            if (s.read[i])
                check_text(s.read[i]);
            continue;
        }
        if (e.main != none)
            continue;
        if (s.unread[i]) {
            not_read_by_condition(obj, L, i, s);
            continue;
        }
        if (f.kind == vlox::field_kind::integer && rule_of(f).announces) {
            read_count(obj, L, i, s);
            continue;
        }
        if (e.alt != none) {
            read_alternatives(obj, L, i, s);
            continue;
        }
        if (s.read[i])
            read_present(s.read[i], L, i, obj);
        else
            missing(obj, s.first[i], L, i, nullptr);
        if (!failed_ && rule_of(f).announces)
            check_text_count(obj, L, i, s);
    }
    if (!noting_ && !failed_ && obj->kind == json_kind::object)
        check_members(obj, L, s);
}

bool checker::run(const json_value *root) noexcept {
    levels_ = static_cast<level *>(std::calloc(max_levels, sizeof(level)));
    if (!levels_)
        return false;
    build(*row_.desc, "");
    if (too_large_)
        return false;
    out_.result = VLOX_OK;
    noting_ = true;
    visit(root, 0);
    noting_ = false;
    if (!no_memory_) {
        if (root->kind != json_kind::object) {
            text_buf msg;
            msg.addf("%s (the library reads an object here)", json_kind_name(root->kind));
            add(finding_kind::root, root, nullptr, {}, msg, root, "a record of absent values");
        }
        visit(root, 0);
    }
    if (stats_)
        stats_->steps += steps_;
    return !no_memory_ && !out_.failed();
}

} // namespace

bool check_message(finding_list &out, const row &r, const json_value *root,
                   const check_options &options, check_stats *stats) noexcept {
    checker c(out, r, options, stats);
    return c.run(root);
}

} // namespace vlox_tool
