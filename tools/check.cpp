// vloxmsg --check: walks a message beside its type's description the way
// the library reads it, and prints a line for each place where the two
// differ: a described key of another JSON kind, a required key missing, a
// number the library reads as another value, a key at another level than
// the one it is read at, an announced count that the library warns about,
// content that a condition of the message keeps the library from reading.
//
// The walk runs twice: the first notes the objects that the library reads
// at each level of the description, so that the second can tell, for a key
// that is not read where it stands, the object where it would be read.
#include "contract.h"

#include <cstdlib>
#include <cstring>

namespace vlox_tool {

namespace {

constexpr size_t max_pattern = 256;
constexpr unsigned max_levels = 64;

// One level of a description: the record whose fields are read from the
// objects at `pattern`, the keys from the root with "[]" for the elements
// of an array ("", "resContent", "resContent/weatherlist[]"). A record read
// in place (a header at the top level) is a level of its own at the same
// pattern.
struct level {
    char pattern[max_pattern];
    const vlox::record_desc *desc;
};

// An object that the library reads, and the first level of its pattern.
struct instance {
    const json_value *obj;
    unsigned level;
};

// Appends the `n` bytes at `s` to the text in `out` (of max_pattern bytes),
// cut where it is full: a pattern cut so matches nothing that the
// descriptions hold.
void append(char *out, const char *s, size_t n) {
    size_t len = std::strlen(out);
    if (n > max_pattern - 1 - len)
        n = max_pattern - 1 - len;
    if (n > 0) // an empty view may have no data
        std::memcpy(out + len, s, n);
    out[len + n] = '\0';
}

void append(char *out, const char *s) {
    append(out, s, std::strlen(s));
}

// The pattern `pattern`/`key` (`pattern` alone for no key), and `suffix`.
void join(char *out, const char *pattern, std::string_view key, const char *suffix) {
    *out = '\0';
    append(out, pattern);
    if (*pattern && !key.empty())
        append(out, "/");
    append(out, key.data(), key.size());
    append(out, suffix);
}

// The level pattern of a value: the keys of its members from the root, "[]"
// for each array element on the way.
void pattern_of(const json_value *v, char *out) {
    if (!v->parent) {
        *out = '\0';
        return;
    }
    char up[max_pattern];
    pattern_of(v->parent, up);
    if (v->parent->kind == json_kind::array)
        join(out, up, {}, "[]");
    else
        join(out, up, std::string_view(v->key, v->key_len), "");
}

void print_key(std::FILE *out, const char *key, size_t len) {
    for (size_t i = 0; i < len; i++) {
        auto c = static_cast<unsigned char>(key[i]);
        std::fputc(c < 0x20 ? '?' : c, out);
    }
}

// The path of a value in the findings: its keys from the root separated by
// '/', "[N]" for an array element; nothing for the root.
void print_path(std::FILE *out, const json_value *v) {
    if (!v->parent)
        return;
    print_path(out, v->parent);
    if (v->parent->kind == json_kind::array) {
        std::fprintf(out, "[%u]", v->index);
        return;
    }
    if (v->parent->parent)
        std::fputc('/', out);
    print_key(out, v->key, v->key_len);
}

const json_value *member(const json_value *obj, std::string_view key) {
    return json_member(obj, key.data(), key.size());
}

// Whether the record lists `key` among the keys it reads (in place read
// records included).
bool lists_key(const vlox::record_desc &d, const char *key, size_t len) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        if (f.kind == vlox::field_kind::record && f.key.empty()) {
            if (lists_key(*f.sub, key, len))
                return true;
        } else if (f.key.size() == len && (len == 0 || std::memcmp(f.key.data(), key, len) == 0)) {
            return true;
        }
    }
    return false;
}

// Whether the object holds any key that the record reads.
bool holds_a_listed_key(const json_value *obj, const vlox::record_desc &d) {
    for (const json_value *m = obj->first; m; m = m->next) {
        if (lists_key(d, m->key, m->key_len))
            return true;
    }
    return false;
}

// Whether the library would fill anything from `v` for the field: a value
// of its kind, an array with elements, an object with a key it reads.
bool yields(const json_value *v, const vlox::field_desc &f) {
    if (v->kind != read_kind(f))
        return false;
    if (v->kind == json_kind::array)
        return v->len > 0;
    if (v->kind == json_kind::object)
        return holds_a_listed_key(v, *f.sub);
    return true;
}

int32_t low_32_bits(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The integer that the library reads for `key` of `obj`: 0 unless it is a
// number.
int32_t integer_of(const json_value *obj, std::string_view key) {
    const json_value *m = member(obj, key);
    if (!m || m->kind != json_kind::number)
        return 0;
    bool plain;
    return low_32_bits(number_value(m->text, m->len, &plain));
}

class checker {
  public:
    checker(std::FILE *out, const row &r) noexcept : out_(out), row_(r) {}
    checker(const checker &) = delete;
    checker &operator=(const checker &) = delete;
    ~checker() { std::free(instances_); }

    int run(const json_value *root) noexcept;

  private:
    void add_levels(const vlox::record_desc &d, const char *pattern) noexcept;
    unsigned first_level(const char *pattern) const noexcept;
    void note(const json_value *obj) noexcept;
    void visit(const json_value *obj, const vlox::record_desc &d) noexcept;
    void walk_fields(const json_value *obj, const vlox::record_desc &d) noexcept;
    void read_field(const json_value *obj, const vlox::field_desc &f,
                    const vlox::field_desc *alt) noexcept;
    void read_present(const json_value *v, const vlox::field_desc &f) noexcept;
    void missing(const json_value *obj, const json_value *v, const vlox::field_desc &f,
                 const vlox::field_desc *alt) noexcept;
    void check_number(const json_value *v, const vlox::field_desc &f) noexcept;
    void check_count(const json_value *obj, const vlox::record_desc &d,
                     const vlox::field_desc &f) noexcept;
    void check_placement(const json_value *obj) noexcept;
    bool holds(const json_value *obj, const vlox::record_desc &d,
               const vlox::field_rule &r) noexcept;

    // A finding starts with the path of `v`, or of the member `key` of
    // `obj` (which the object may lack), then ": "; nothing is printed in
    // the first walk.
    bool start(const json_value *v) noexcept;
    bool start_member(const json_value *obj, std::string_view key) noexcept;
    void end() noexcept {
        std::fputc('\n', out_);
        findings_++;
    }

    std::FILE *out_;
    const row &row_;
    bool noting_ = true;
    bool no_memory_ = false;
    int findings_ = 0;
    level levels_[max_levels];
    unsigned n_levels_ = 0;
    instance *instances_ = nullptr;
    size_t n_instances_ = 0;
    size_t cap_instances_ = 0;
    char why_[160] = ""; // the last failed condition, in words
};

bool checker::start(const json_value *v) noexcept {
    if (noting_)
        return false;
    if (!v->parent)
        std::fputs("(root)", out_);
    else
        print_path(out_, v);
    std::fputs(": ", out_);
    return true;
}

bool checker::start_member(const json_value *obj, std::string_view key) noexcept {
    if (noting_)
        return false;
    print_path(out_, obj);
    if (obj->parent)
        std::fputc('/', out_);
    print_key(out_, key.data(), key.size());
    std::fputs(": ", out_);
    return true;
}

void checker::add_levels(const vlox::record_desc &d, const char *pattern) noexcept {
    if (n_levels_ == max_levels)
        return;
    level &l = levels_[n_levels_++];
    join(l.pattern, pattern, {}, "");
    l.desc = &d;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        char below[max_pattern];
        if (f.kind == vlox::field_kind::record) {
            join(below, pattern, f.key, "");
            add_levels(*f.sub, f.key.empty() ? pattern : below);
        } else if (f.kind == vlox::field_kind::array) {
            join(below, pattern, f.key, f.sent == vlox::sent_as::one_object ? "" : "[]");
            add_levels(*f.sub, below);
        }
    }
}

unsigned checker::first_level(const char *pattern) const noexcept {
    for (unsigned i = 0; i < n_levels_; i++) {
        if (std::strcmp(levels_[i].pattern, pattern) == 0)
            return i;
    }
    return max_levels;
}

void checker::note(const json_value *obj) noexcept {
    char pattern[max_pattern];
    pattern_of(obj, pattern);
    unsigned l = first_level(pattern);
    if (l == max_levels)
        return;
    if (n_instances_ == cap_instances_) {
        size_t cap = cap_instances_ ? cap_instances_ * 2 : 64;
        auto *grown = static_cast<instance *>(std::realloc(instances_, cap * sizeof *instances_));
        if (!grown) {
            no_memory_ = true;
            return;
        }
        instances_ = grown;
        cap_instances_ = cap;
    }
    instances_[n_instances_++] = instance{obj, l};
}

// An object that the library reads with the record `d` (the root may be any
// value).
void checker::visit(const json_value *obj, const vlox::record_desc &d) noexcept {
    if (noting_) {
        note(obj);
        walk_fields(obj, d);
        return;
    }
    if (obj->kind != json_kind::object && start(obj)) {
        std::fprintf(out_, "%s (the library reads an object here)", json_kind_name(obj->kind));
        end();
    }
    walk_fields(obj, d);
    check_placement(obj);
}

bool checker::holds(const json_value *obj, const vlox::record_desc &d,
                    const vlox::field_rule &r) noexcept {
    std::string_view key = condition_key(d, r);
    int key_len = static_cast<int>(key.size());
    if (r.read_if == vlox::read_test::is_array) {
        const json_value *m = member(obj, key);
        std::snprintf(why_, sizeof why_, "%.*s is no array", key_len, key.data());
        return m && m->kind == json_kind::array;
    }
    int32_t v = integer_of(obj, key);
    std::snprintf(why_, sizeof why_, "%.*s reads as %d", key_len, key.data(), v);
    return (v == r.if_value) == (r.read_if == vlox::read_test::equals);
}

void checker::walk_fields(const json_value *obj, const vlox::record_desc &d) noexcept {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        // The element itself is read with the array; the key read in place
        // of the one before is read with that one.
        if (f.kind == vlox::field_kind::self_text || f.sent == vlox::sent_as::other_key)
            continue;
        if (f.kind == vlox::field_kind::record && f.key.empty()) {
            walk_fields(obj, *f.sub);
            continue;
        }
        const vlox::field_rule &r = rule_of(f);
        if (is_conditional(f) && !holds(obj, d, r)) {
            const json_value *v = member(obj, f.key);
            if (v && yields(v, f) && start(v)) {
                char cond[160];
                condition_words(d, r, cond, sizeof cond);
                std::fprintf(out_, "not read, as %s (the library reads %.*s only when %s)", why_,
                             static_cast<int>(f.key.size()), f.key.data(), cond);
                end();
            }
            continue;
        }
        // An integer that announces a count is the count of its array in
        // the record, which the array's length replaces: what it is sent as
        // matters for the warning only.
        if (r.announces && f.kind == vlox::field_kind::integer) {
            check_count(obj, d, f);
            continue;
        }
        const vlox::field_desc *alt =
            i + 1 < d.n_fields && d.fields[i + 1].sent == vlox::sent_as::other_key
                ? &d.fields[i + 1]
                : nullptr;
        read_field(obj, f, alt);
        if (r.announces)
            check_count(obj, d, f);
    }
}

void checker::read_field(const json_value *obj, const vlox::field_desc &f,
                         const vlox::field_desc *alt) noexcept {
    const json_value *v = member(obj, f.key);
    if (v && v->kind == read_kind(f)) {
        read_present(v, f);
        return;
    }
    if (alt) {
        const json_value *a = member(obj, alt->key);
        if (a && a->kind == read_kind(*alt)) {
            if (v && start(v)) {
                std::fprintf(out_,
                             "%s, not read (the library reads %s here, and reads %.*s instead)",
                             json_kind_name(v->kind), read_words(f),
                             static_cast<int>(alt->key.size()), alt->key.data());
                end();
            }
            read_present(a, *alt);
            return;
        }
        if (a && start(a)) {
            std::fprintf(out_, "%s, not read (the library reads %s here)", json_kind_name(a->kind),
                         read_words(*alt));
            end();
        }
    }
    missing(obj, v, f, alt);
}

// A field whose key the message lacks (`v` null) or sends as another kind.
void checker::missing(const json_value *obj, const json_value *v, const vlox::field_desc &f,
                      const vlox::field_desc *alt) noexcept {
    const vlox::field_rule &r = rule_of(f);
    if (!v && r.missing == vlox::when_missing::empty)
        return;
    if (v ? !start(v) : !start_member(obj, f.key))
        return;
    std::fputs(v ? json_kind_name(v->kind) : "missing", out_);
    switch (r.missing) {
    case vlox::when_missing::fails:
    case vlox::when_missing::fails_silently:
        std::fprintf(out_, ", the parse fails with %d", row_.missing_result);
        break;
    case vlox::when_missing::reported:
        std::fputs(", the library reports an error and goes on", out_);
        break;
    case vlox::when_missing::empty:
        switch (f.kind) {
        case vlox::field_kind::text:
            std::fputs(", read as null", out_);
            break;
        case vlox::field_kind::number_text:
            std::fputs(", read as \"0\"", out_);
            break;
        case vlox::field_kind::integer:
            std::fputs(", read as 0", out_);
            break;
        default:
            std::fputs(read_kind(f) == json_kind::object ? ", read as an empty object"
                                                         : ", read as an empty list",
                       out_);
            break;
        }
        break;
    }
    if (alt)
        std::fprintf(out_, " (the library reads %s here or in %.*s)", read_words(f),
                     static_cast<int>(alt->key.size()), alt->key.data());
    else if (v)
        std::fprintf(out_, " (the library reads %s here)", read_words(f));
    end();
}

void checker::read_present(const json_value *v, const vlox::field_desc &f) noexcept {
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        return;
    case vlox::field_kind::number_text:
    case vlox::field_kind::integer:
        check_number(v, f);
        return;
    case vlox::field_kind::record:
        visit(v, *f.sub);
        return;
    case vlox::field_kind::array:
        break;
    }
    if (f.sent == vlox::sent_as::one_object) {
        visit(v, *f.sub);
        return;
    }
    if (rule_of(f).not_empty && v->len == 0 && start(v)) {
        std::fprintf(out_, "empty, the parse fails with %d (the library needs an element here)",
                     row_.missing_result);
        end();
    }
    // An element that is no object is still an element: the library reads
    // its record with every key missing (and a string as the element itself
    // when the record has a text for it).
    bool may_be_text = element_may_be_text(*f.sub);
    for (const json_value *e = v->first; e; e = e->next) {
        if (e->kind == json_kind::object) {
            visit(e, *f.sub);
            continue;
        }
        if (!(may_be_text && e->kind == json_kind::string) && start(e)) {
            std::fprintf(out_,
                         "%s, read as an element without values (the library reads an "
                         "object%s here)",
                         json_kind_name(e->kind), may_be_text ? " or a text" : "");
            end();
        }
        walk_fields(e, *f.sub);
    }
}

// A number that the library reads as another value: written with a
// fraction or an exponent, or beyond the range of the field.
void checker::check_number(const json_value *v, const vlox::field_desc &f) noexcept {
    bool plain;
    int64_t value = number_value(v->text, v->len, &plain);
    if (f.kind == vlox::field_kind::integer) {
        if (plain && value >= INT32_MIN && value <= INT32_MAX)
            return;
        if (start(v)) {
            std::fprintf(out_,
                         "%.*s, read as %d (the library reads an integer of 32 bits here, "
                         "in plain digits)",
                         static_cast<int>(v->len), v->text, low_32_bits(value));
            end();
        }
    } else if (!plain && start(v)) {
        std::fprintf(out_,
                     "%.*s, read as \"%lld\" (the library reads an integer of 64 bits here, in "
                     "plain digits)",
                     static_cast<int>(v->len), v->text, static_cast<long long>(value));
        end();
    }
}

// A count that the field announces, compared as the library compares it
// with the length of its array.
void checker::check_count(const json_value *obj, const vlox::record_desc &d,
                          const vlox::field_desc &f) noexcept {
    const vlox::field_rule &r = rule_of(f);
    const json_value *arr = obj;
    char counted[max_pattern];
    counted_path(d, r, counted, sizeof counted);
    // (No substr, which could throw, and no find: see view_of.)
    for (std::string_view path = view_of(counted);;) {
        const void *slash = std::memchr(path.data(), '/', path.size());
        size_t len = slash ? static_cast<size_t>(static_cast<const char *>(slash) - path.data())
                           : path.size();
        arr = member(arr, std::string_view(path.data(), len));
        if (!slash)
            break;
        path.remove_prefix(len + 1);
    }
    if (!arr || arr->kind != json_kind::array)
        return;
    const json_value *v = member(obj, f.key);
    if (f.kind == vlox::field_kind::text) {
        // Only a text that is sent announces a count, read as strtol reads it.
        if (!v || v->kind != json_kind::string)
            return;
        char *text = static_cast<char *>(std::malloc(size_t{v->len} + 1));
        if (!text) {
            no_memory_ = true;
            return;
        }
        std::memcpy(text, v->text, v->len);
        text[v->len] = '\0';
        long announced = std::strtol(text, nullptr, 10);
        std::free(text);
        if (announced == static_cast<long>(arr->len) || !start(v))
            return;
        print_json_string(out_, v->text, v->len);
    } else {
        int32_t announced = integer_of(obj, f.key);
        if (announced == static_cast<int32_t>(arr->len))
            return;
        if (v && v->kind == json_kind::number) {
            if (!start(v))
                return;
            bool plain;
            int64_t value = number_value(v->text, v->len, &plain);
            std::fprintf(out_, "%.*s", static_cast<int>(v->len), v->text);
            if (!plain || value != announced)
                std::fprintf(out_, ", read as %d", announced);
        } else {
            if (!start_member(obj, f.key))
                return;
            std::fputs(v ? json_kind_name(v->kind) : "missing", out_);
            std::fputs(", read as 0", out_);
        }
    }
    std::fputs(", but ", out_);
    print_path(out_, arr);
    std::fprintf(out_, " has %u elements (the library warns \"%.*s\" and counts %u)", arr->len,
                 static_cast<int>(r.warning.size()), r.warning.data(), arr->len);
    end();
}

// The members of an object that the library reads at no level of this
// object's pattern but at another one, where the object it reads lacks
// them (or where it reads none).
void checker::check_placement(const json_value *obj) noexcept {
    if (obj->kind != json_kind::object)
        return;
    char pattern[max_pattern];
    pattern_of(obj, pattern);
    for (const json_value *m = obj->first; m; m = m->next) {
        bool here = false;
        for (unsigned l = 0; l < n_levels_ && !here; l++)
            here = std::strcmp(levels_[l].pattern, pattern) == 0 &&
                   lists_key(*levels_[l].desc, m->key, m->key_len);
        for (unsigned l = 0; l < n_levels_ && !here; l++) {
            if (std::strcmp(levels_[l].pattern, pattern) == 0 ||
                !lists_key(*levels_[l].desc, m->key, m->key_len))
                continue;
            unsigned first = first_level(levels_[l].pattern);
            const json_value *lacking = nullptr;
            bool read_any = false;
            for (size_t i = 0; i < n_instances_ && !lacking; i++) {
                if (instances_[i].level != first)
                    continue;
                read_any = true;
                if (!json_member(instances_[i].obj, m->key, m->key_len))
                    lacking = instances_[i].obj;
            }
            if (read_any && !lacking)
                continue;
            if (start(m)) {
                std::fputs("not read here (the library reads ", out_);
                print_key(out_, m->key, m->key_len);
                if (lacking && !lacking->parent) {
                    std::fputs(" at the top level)", out_);
                } else if (lacking) {
                    std::fputs(" in ", out_);
                    print_path(out_, lacking);
                    std::fputc(')', out_);
                } else if (!*levels_[l].pattern) {
                    std::fputs(" at the top level)", out_);
                } else {
                    std::fprintf(out_, " in %s)", levels_[l].pattern);
                }
                end();
            }
            break;
        }
    }
}

int checker::run(const json_value *root) noexcept {
    add_levels(*row_.desc, "");
    noting_ = true;
    visit(root, *row_.desc);
    noting_ = false;
    if (no_memory_)
        return -1;
    visit(root, *row_.desc);
    return no_memory_ ? -1 : findings_;
}

} // namespace

int check_message(std::FILE *out, const row &r, const json_value *root) noexcept {
    checker c(out, r);
    return c.run(root);
}

} // namespace vlox_tool
