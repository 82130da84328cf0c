// vloxmsg --schema: the JSON Schema (draft 2020-12) of the message that the
// library reads for a type, written from the type's description: each key
// with the JSON kind it is read from, the nesting as read, `required` where
// the parse fails without the key, the rules of the message's own code as
// conditions, every other key allowed.
#include "contract.h"

#include "vloxmsg.h"

#include <cstring>

namespace vlox_tool {

namespace {

constexpr const char schema_uri[] = "https://json-schema.org/draft/2020-12/schema";

// Writes JSON with one member or element per line, indented two blanks a
// level.
class json_writer {
  public:
    explicit json_writer(std::FILE *out) noexcept : out_(out) {}

    void begin_object(const char *key = nullptr) noexcept { open(key, '{'); }
    void end_object() noexcept { close('}'); }
    void begin_array(const char *key = nullptr) noexcept { open(key, '['); }
    void end_array() noexcept { close(']'); }
    void string(const char *key, const char *value) noexcept {
        next(key);
        quoted(value, std::strlen(value));
    }
    void string(const char *key, std::string_view value) noexcept {
        next(key);
        quoted(value.data(), value.size());
    }
    void integer(const char *key, long long value) noexcept {
        next(key);
        std::fprintf(out_, "%lld", value);
    }
    void boolean(const char *key, bool value) noexcept {
        next(key);
        std::fputs(value ? "true" : "false", out_);
    }
    // An object member whose key is a key of a message.
    void begin_key_object(std::string_view key) noexcept {
        next(nullptr);
        quoted(key.data(), key.size());
        std::fputs(": {", out_);
        push();
    }
    void finish() noexcept { std::fputc('\n', out_); }

  private:
    void next(const char *key) noexcept {
        if (depth_ > 0) {
            std::fputs(empty_[depth_ - 1] ? "\n" : ",\n", out_);
            empty_[depth_ - 1] = false;
            std::fprintf(out_, "%*s", static_cast<int>(2 * depth_), "");
        }
        if (key) {
            quoted(key, std::strlen(key));
            std::fputs(": ", out_);
        }
    }
    void open(const char *key, char bracket) noexcept {
        next(key);
        std::fputc(bracket, out_);
        push();
    }
    void push() noexcept {
        if (depth_ < max_depth)
            empty_[depth_] = true;
        depth_++;
    }
    void close(char bracket) noexcept {
        depth_--;
        if (!empty_[depth_])
            std::fprintf(out_, "\n%*s", static_cast<int>(2 * depth_), "");
        std::fputc(bracket, out_);
    }
    void quoted(const char *s, size_t len) noexcept { print_json_string(out_, s, len); }

    static constexpr unsigned max_depth = 64;
    std::FILE *out_;
    unsigned depth_ = 0;
    bool empty_[max_depth] = {};
};

// A bounded text, built in pieces.
class text_buffer {
  public:
    // (A C string is not made a view: see view_of.)
    void add(const char *s) noexcept { add(view_of(s)); }
    void add(std::string_view s) noexcept {
        size_t n = s.size() < sizeof buf_ - 1 - len_ ? s.size() : sizeof buf_ - 1 - len_;
        if (n > 0) // an empty view may have no data
            std::memcpy(buf_ + len_, s.data(), n);
        len_ += n;
        buf_[len_] = '\0';
    }
    void add_int(long long v) noexcept {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", v);
        add(digits);
    }
    // A sentence: after a blank when it is not the first.
    void sentence(const char *s) noexcept {
        if (len_ > 0)
            add(" ");
        add(s);
    }
    bool empty() const noexcept { return len_ == 0; }
    const char *text() const noexcept { return buf_; }

  private:
    char buf_[1024] = "";
    size_t len_ = 0;
};

const char integer_note[] =
    "An integer of 32 bits: the library keeps the low 32 bits of the number's integer value, so "
    "that a larger one reads as another. A number written with a fraction or an exponent, or "
    "beyond the signed 64-bit range, is read as the largest 64-bit value (the smallest when "
    "negative), whose low 32 bits are -1 (0).";
const char number_text_note[] =
    "An integer: the library keeps the decimal text of the number's 64-bit value. A number "
    "written with a fraction or an exponent, or beyond that range, is read as the largest "
    "64-bit value (the smallest when negative).";

class schema_writer {
  public:
    schema_writer(json_writer &w, const row &r) noexcept : w_(w), row_(r) {}

    // The members of the object schema of a record: type, properties,
    // required, the conditions.
    void object_members(const vlox::record_desc &d, bool may_be_text) noexcept;

  private:
    void properties(const vlox::record_desc &d) noexcept;
    void required(const vlox::record_desc &d) noexcept;
    void conditions(const vlox::record_desc &d) noexcept;
    bool has_required(const vlox::record_desc &d) const noexcept;
    bool has_conditions(const vlox::record_desc &d) const noexcept;
    void property(const vlox::record_desc &d, const vlox::field_desc &f) noexcept;
    void field_members(const vlox::record_desc &d, const vlox::field_desc &f) noexcept;
    void description(const vlox::record_desc &d, const vlox::field_desc &f) noexcept;
    void reads_as(std::string_view key, int32_t value) noexcept;
    void require(std::string_view key) noexcept;
    void member_is_array(std::string_view key) noexcept;
    void condition(const vlox::record_desc &d, const vlox::field_rule &r) noexcept;
    void unread(const vlox::record_desc &d, const vlox::field_desc &f) noexcept;

    json_writer &w_;
    const row &row_;
};

// The fields of a record as one object's members, each with the
// description it stands in: in place read records add theirs; the element
// itself and a key read in place of another are not members of their own.
template <class F>
void each_member(const vlox::record_desc &d, F &&fn) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        if (f.kind == vlox::field_kind::self_text)
            continue;
        if (f.kind == vlox::field_kind::record && f.key.empty()) {
            each_member(*f.sub, fn);
            continue;
        }
        const vlox::field_desc *alt =
            i + 1 < d.n_fields && d.fields[i + 1].sent == vlox::sent_as::other_key
                ? &d.fields[i + 1]
                : nullptr;
        if (f.sent != vlox::sent_as::other_key)
            fn(d, f, alt);
    }
}

// Whether the record reads any key (an anyOf of them must not be empty).
bool holds_keys(const vlox::record_desc &d) {
    bool any = false;
    each_member(d, [&any](const vlox::record_desc &, const vlox::field_desc &,
                          const vlox::field_desc *) { any = true; });
    return any;
}

void schema_writer::object_members(const vlox::record_desc &d, bool may_be_text) noexcept {
    if (may_be_text) {
        w_.begin_array("type");
        w_.string(nullptr, "object");
        w_.string(nullptr, "string");
        w_.end_array();
    } else {
        w_.string("type", "object");
    }
    w_.begin_object("properties");
    properties(d);
    w_.end_object();
    if (has_required(d)) {
        w_.begin_array("required");
        required(d);
        w_.end_array();
    }
    if (has_conditions(d)) {
        w_.begin_array("allOf");
        conditions(d);
        w_.end_array();
    }
}

// Every field read without a condition; a field read only under one has
// its schema in the condition.
void schema_writer::properties(const vlox::record_desc &d) noexcept {
    each_member(d, [this](const vlox::record_desc &owner, const vlox::field_desc &f,
                          const vlox::field_desc *) {
        if (!is_conditional(f))
            property(owner, f);
    });
}

// The keys without which the parse fails. A key with another one read in
// its place is required in the condition on the two.
bool schema_writer::has_required(const vlox::record_desc &d) const noexcept {
    bool any = false;
    each_member(d, [&any](const vlox::record_desc &, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        any |= !alt && !is_conditional(f) && is_required(rule_of(f));
    });
    return any;
}

void schema_writer::required(const vlox::record_desc &d) noexcept {
    each_member(d, [this](const vlox::record_desc &, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        if (!alt && !is_conditional(f) && is_required(rule_of(f)))
            w_.string(nullptr, f.key);
    });
}

bool schema_writer::has_conditions(const vlox::record_desc &d) const noexcept {
    bool any = false;
    each_member(d, [&any](const vlox::record_desc &, const vlox::field_desc &f,
                          const vlox::field_desc *alt) { any |= alt || is_conditional(f); });
    return any;
}

// A field read only under a condition: its schema when the condition
// holds, and when it does not, nothing that the library would read from it.
// A key with another read in its place when it is no array: the other key's
// schema when it is none.
void schema_writer::conditions(const vlox::record_desc &d) noexcept {
    each_member(d, [this](const vlox::record_desc &owner, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        if (is_conditional(f)) {
            const vlox::field_rule &r = rule_of(f);
            w_.begin_object();
            w_.begin_object("if");
            condition(owner, r);
            w_.end_object();
            w_.begin_object("then");
            w_.begin_object("properties");
            property(owner, f);
            w_.end_object();
            if (is_required(r))
                require(f.key);
            w_.end_object();
            w_.begin_object("else");
            w_.begin_object("properties");
            w_.begin_key_object(f.key);
            unread(owner, f);
            w_.end_object();
            w_.end_object();
            w_.end_object();
            w_.end_object();
        }
        if (alt) {
            w_.begin_object();
            w_.begin_object("if");
            member_is_array(f.key);
            w_.end_object();
            w_.begin_object("else");
            w_.begin_object("properties");
            property(owner, *alt);
            w_.end_object();
            if (is_required(rule_of(f)))
                require(alt->key);
            w_.end_object();
            w_.end_object();
        }
    });
}

// The object in which the member `key` reads as the integer `value` (a
// member that is no number reads as 0).
void schema_writer::reads_as(std::string_view key, int32_t value) noexcept {
    w_.begin_object("properties");
    w_.begin_key_object(key);
    if (value == 0) {
        w_.begin_array("anyOf");
        w_.begin_object();
        w_.begin_object("not");
        w_.string("type", "number");
        w_.end_object();
        w_.end_object();
        w_.begin_object();
        w_.integer("const", 0);
        w_.end_object();
        w_.end_array();
    } else {
        w_.integer("const", value);
    }
    w_.end_object();
    w_.end_object();
    if (value != 0)
        require(key);
}

// "required": [key].
void schema_writer::require(std::string_view key) noexcept {
    w_.begin_array("required");
    w_.string(nullptr, key);
    w_.end_array();
}

// The object whose member `key` is an array.
void schema_writer::member_is_array(std::string_view key) noexcept {
    w_.begin_object("properties");
    w_.begin_key_object(key);
    w_.string("type", "array");
    w_.end_object();
    w_.end_object();
    require(key);
}

void schema_writer::condition(const vlox::record_desc &d, const vlox::field_rule &r) noexcept {
    std::string_view key = condition_key(d, r);
    switch (r.read_if) {
    case vlox::read_test::always:
        break;
    case vlox::read_test::equals:
        reads_as(key, r.if_value);
        break;
    case vlox::read_test::differs:
        w_.begin_object("not");
        reads_as(key, r.if_value);
        w_.end_object();
        break;
    case vlox::read_test::is_array:
        member_is_array(key);
        break;
    }
}

// Nothing the library would read for the field: no value of its kind, no
// array with elements, no object with a key it reads.
void schema_writer::unread(const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    char cond[160];
    condition_words(d, rule_of(f), cond, sizeof cond);
    text_buffer t;
    t.add("Not read unless ");
    t.add(cond);
    t.add(": nothing here that the library would read.");
    w_.string("description", t.text());
    w_.begin_object("not");
    json_kind kind = read_kind(f);
    w_.string("type", json_kind_name(kind));
    if (kind == json_kind::array) {
        w_.integer("minItems", 1);
    } else if (kind == json_kind::object && holds_keys(*f.sub)) {
        w_.begin_array("anyOf");
        each_member(*f.sub, [this](const vlox::record_desc &, const vlox::field_desc &k,
                                   const vlox::field_desc *alt) {
            for (const vlox::field_desc *key : {&k, alt}) {
                if (!key)
                    continue;
                w_.begin_object();
                require(key->key);
                w_.end_object();
            }
        });
        w_.end_array();
    }
    w_.end_object();
}

void schema_writer::property(const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    w_.begin_key_object(f.key);
    field_members(d, f);
    w_.end_object();
}

void schema_writer::description(const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    const vlox::field_rule &r = rule_of(f);
    text_buffer t;
    if (f.kind == vlox::field_kind::integer)
        t.sentence(integer_note);
    else if (f.kind == vlox::field_kind::number_text)
        t.sentence(number_text_note);
    if (is_conditional(f)) {
        char cond[160];
        condition_words(d, r, cond, sizeof cond);
        t.sentence("Read only when ");
        t.add(cond);
        t.add(".");
    }
    if (is_required(r)) {
        t.sentence("Required: without it the parse fails with ");
        t.add_int(row_.missing_result);
        t.add(".");
    } else if (r.missing == vlox::when_missing::reported) {
        t.sentence("Without it the library reports an error and goes on.");
    }
    if (r.not_empty) {
        t.sentence("An empty array fails the parse too.");
    }
    if (r.announces) {
        char counted[256];
        counted_path(d, r, counted, sizeof counted);
        t.sentence("Announces the number of elements of ");
        t.add(counted);
        t.add(": when the two differ, the library warns (\"");
        t.add(r.warning);
        t.add("\") and counts the elements.");
    }
    if (f.sent == vlox::sent_as::one_object)
        t.sentence("The one element of the record's list.");
    if (!t.empty())
        w_.string("description", t.text());
}

void schema_writer::field_members(const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    description(d, f);
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        w_.string("type", "string");
        return;
    case vlox::field_kind::number_text:
        w_.string("type", "integer");
        w_.integer("minimum", INT64_MIN);
        w_.integer("maximum", INT64_MAX);
        return;
    case vlox::field_kind::integer:
        w_.string("type", "integer");
        w_.integer("minimum", INT32_MIN);
        w_.integer("maximum", INT32_MAX);
        return;
    case vlox::field_kind::record:
        object_members(*f.sub, false);
        return;
    case vlox::field_kind::array:
        break;
    }
    if (f.sent == vlox::sent_as::one_object) {
        object_members(*f.sub, false);
        return;
    }
    w_.string("type", "array");
    if (rule_of(f).not_empty)
        w_.integer("minItems", 1);
    w_.begin_object("items");
    object_members(*f.sub, element_may_be_text(*f.sub));
    w_.end_object();
}

// The title and description of a row's schema, and the schema itself.
void type_members(json_writer &w, const row &r) noexcept {
    char text[160];
    std::snprintf(text, sizeof text, "%d %s", r.type, r.name);
    w.string("title", text);
    char desc[1024];
    std::snprintf(desc, sizeof desc,
                  "The message of type %d (%s service: %s) as libvloxmsg %s reads it into the "
                  "record %s. Every key it reads is listed with its kind; other keys are allowed. "
                  "Keys without which the parse fails (with %d) are required.",
                  r.type, r.family, r.what, VLOXMSG_VERSION, r.name, r.missing_result);
    w.string("description", desc);
    schema_writer(w, r).object_members(*r.desc, false);
}

} // namespace

void write_schema(std::FILE *out, const row &r) noexcept {
    json_writer w(out);
    w.begin_object();
    w.string("$schema", schema_uri);
    type_members(w, r);
    w.end_object();
    w.finish();
}

void write_all_schemas(std::FILE *out) noexcept {
    json_writer w(out);
    w.begin_object();
    w.string("$schema", schema_uri);
    w.string("title", "libvloxmsg " VLOXMSG_VERSION " messages");
    w.string("description",
             "The messages of every type that libvloxmsg " VLOXMSG_VERSION
             " reads, one schema each under $defs, by the name of the type's record.");
    w.begin_object("$defs");
    for (int32_t i = 0; i < row_cnt; i++) {
        w.begin_key_object(view_of(rows[i].name));
        type_members(w, rows[i]);
        w.end_object();
    }
    w.end_object();
    w.end_object();
    w.finish();
}

} // namespace vlox_tool
