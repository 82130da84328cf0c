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
// The URI of the schemas of this version (--schema all): a type's schema is
// the fragment of its record's name ("urn:vloxmsg:1.0.0#weather_info"); on
// its own (--schema TYPE), it is "urn:vloxmsg:1.0.0:weather_info".
#define schema_id "urn:vloxmsg:" VLOXMSG_VERSION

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
    void object_members(const vlox::record_desc &d, bool may_be_text, bool nullable) noexcept;

  private:
    void properties(const vlox::record_desc &d) noexcept;
    void required(const vlox::record_desc &d) noexcept;
    void conditions(const vlox::record_desc &d) noexcept;
    bool has_required(const vlox::record_desc &d) const noexcept;
    bool has_conditions(const vlox::record_desc &d) const noexcept;
    void property(const vlox::record_desc &d, const vlox::field_desc &f, bool nullable) noexcept;
    void field_members(const vlox::record_desc &d, const vlox::field_desc &f,
                       bool nullable) noexcept;
    void type(const char *kind, bool also_text, bool nullable) noexcept;
    void description(const vlox::record_desc &d, const vlox::field_desc &f) noexcept;
    void reads_as(std::string_view key, int32_t value) noexcept;
    void require(std::string_view key) noexcept;
    void member_is_array(std::string_view key) noexcept;
    void condition(const vlox::record_desc &d, const vlox::field_rule &r) noexcept;
    void empty(const vlox::field_desc &f) noexcept;
    void empty_members(const vlox::record_desc &d) noexcept;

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

// Whether a record's field makes its key required in a schema: the parse
// fails without it, or the library reports its absence.
bool required_key(const vlox::field_rule &r) {
    return is_required(r) || r.missing == vlox::when_missing::reported;
}

// Whether a JSON null may stand for the field: the library reads it as an
// absent key, and reads an absent key without a failure or a report (a key
// with another read in its place may be null when that one is sent).
bool nullable_field(const vlox::field_desc &f, const vlox::field_desc *alt) {
    return alt || !required_key(rule_of(f));
}

void schema_writer::object_members(const vlox::record_desc &d, bool may_be_text,
                                   bool nullable) noexcept {
    type("object", may_be_text, nullable);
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

// "type": the kind, with "string" and "null" when they may stand too.
void schema_writer::type(const char *kind, bool also_text, bool nullable) noexcept {
    if (!also_text && !nullable) {
        w_.string("type", kind);
        return;
    }
    w_.begin_array("type");
    w_.string(nullptr, kind);
    if (also_text)
        w_.string(nullptr, "string");
    if (nullable)
        w_.string(nullptr, "null");
    w_.end_array();
}

// Every field read without a condition; a field read only under one has
// its schema in the condition.
void schema_writer::properties(const vlox::record_desc &d) noexcept {
    each_member(d, [this](const vlox::record_desc &owner, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        if (!is_conditional(f))
            property(owner, f, nullable_field(f, alt));
    });
}

// The keys without which the parse fails or the library reports an error.
// A key with another one read in its place is required in the condition on
// the two.
bool schema_writer::has_required(const vlox::record_desc &d) const noexcept {
    bool any = false;
    each_member(d, [&any](const vlox::record_desc &, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        any |= !alt && !is_conditional(f) && required_key(rule_of(f));
    });
    return any;
}

void schema_writer::required(const vlox::record_desc &d) noexcept {
    each_member(d, [this](const vlox::record_desc &, const vlox::field_desc &f,
                          const vlox::field_desc *alt) {
        if (!alt && !is_conditional(f) && required_key(rule_of(f)))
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
// holds, and when it does not, nothing beyond what the record holds
// without it. A key with another read in its place when it is no array:
// when it is an array, the other one sends nothing; else it is null (or
// absent) and the other key's schema holds.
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
            property(owner, f, nullable_field(f, alt));
            w_.end_object();
            if (required_key(r))
                require(f.key);
            w_.end_object();
            w_.begin_object("else");
            w_.begin_object("properties");
            w_.begin_key_object(f.key);
            char cond[160];
            condition_words(owner, r, cond, sizeof cond);
            text_buffer t;
            t.add("Not read unless ");
            t.add(cond);
            t.add(": nothing beyond what the record holds without it (null, 0, an empty list "
                  "or object).");
            w_.string("description", t.text());
            empty(f);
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
            w_.begin_object("then");
            w_.begin_object("properties");
            w_.begin_key_object(alt->key);
            w_.string("description", "Not read when the key it stands in for is an array.");
            empty(*alt);
            w_.end_object();
            w_.end_object();
            w_.end_object();
            w_.begin_object("else");
            w_.begin_object("properties");
            w_.begin_key_object(f.key);
            w_.string("type", "null");
            w_.end_object();
            property(owner, *alt, !required_key(rule_of(f)));
            w_.end_object();
            if (required_key(rule_of(f)))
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

// A value that the record holds as its absent value, for a field that the
// library does not read: null, or 0 for a number, an empty array, an
// object whose keys send nothing either.
void schema_writer::empty(const vlox::field_desc &f) noexcept {
    w_.begin_array("anyOf");
    w_.begin_object();
    w_.string("type", "null");
    w_.end_object();
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        break;
    case vlox::field_kind::number_text:
    case vlox::field_kind::integer:
        w_.begin_object();
        w_.integer("const", 0);
        w_.end_object();
        break;
    case vlox::field_kind::record:
        w_.begin_object();
        w_.string("type", "object");
        empty_members(*f.sub);
        w_.end_object();
        break;
    case vlox::field_kind::array:
        w_.begin_object();
        if (f.sent == vlox::sent_as::one_object) {
            w_.string("type", "object");
            empty_members(*f.sub);
        } else {
            w_.string("type", "array");
            w_.integer("maxItems", 0);
        }
        w_.end_object();
        break;
    }
    w_.end_array();
}

void schema_writer::empty_members(const vlox::record_desc &d) noexcept {
    w_.begin_object("properties");
    each_member(d, [this](const vlox::record_desc &, const vlox::field_desc &k,
                          const vlox::field_desc *alt) {
        for (const vlox::field_desc *key : {&k, alt}) {
            if (!key)
                continue;
            w_.begin_key_object(key->key);
            empty(*key);
            w_.end_object();
        }
    });
    w_.end_object();
}

void schema_writer::property(const vlox::record_desc &d, const vlox::field_desc &f,
                             bool nullable) noexcept {
    w_.begin_key_object(f.key);
    field_members(d, f, nullable);
    w_.end_object();
}

void schema_writer::description(const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    const vlox::field_rule &r = rule_of(f);
    text_buffer t;
    if (f.kind == vlox::field_kind::integer)
        t.sentence(integer_note);
    else if (f.kind == vlox::field_kind::number_text)
        t.sentence(number_text_note);
    if (f.kind == vlox::field_kind::integer) {
        if (const code_rule *c = code_rule_of(row_, f)) {
            t.sentence("The message's own code stores ");
            t.add_int(c->sent);
            t.add(" as ");
            t.add_int(c->stored);
            t.add(" (");
            t.add(c->consequence);
            t.add(").");
        }
    }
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
        t.sentence("Required: without it the library reports an error (and goes on).");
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
        t.add("\") and counts the elements, which no schema states.");
    }
    if (f.sent == vlox::sent_as::one_object)
        t.sentence("The one element of the record's list.");
    if (f.kind == vlox::field_kind::text || f.kind == vlox::field_kind::self_text)
        t.sentence("No U+0000 and no unpaired surrogate: the library's texts hold neither.");
    if (!t.empty())
        w_.string("description", t.text());
}

// A text without U+0000 and without an unpaired surrogate.
constexpr const char text_pattern[] = "^[^\\u0000\\ud800-\\udfff]*$";

void schema_writer::field_members(const vlox::record_desc &d, const vlox::field_desc &f,
                                  bool nullable) noexcept {
    description(d, f);
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        type("string", false, nullable);
        w_.string("pattern", text_pattern);
        return;
    case vlox::field_kind::number_text:
        type("integer", false, nullable);
        w_.integer("minimum", INT64_MIN);
        w_.integer("maximum", INT64_MAX);
        return;
    case vlox::field_kind::integer:
        type("integer", false, nullable);
        w_.integer("minimum", INT32_MIN);
        w_.integer("maximum", INT32_MAX);
        if (const code_rule *c = code_rule_of(row_, f)) {
            w_.begin_object("not");
            w_.integer("const", c->sent);
            w_.end_object();
        }
        return;
    case vlox::field_kind::record:
        object_members(*f.sub, false, nullable);
        return;
    case vlox::field_kind::array:
        break;
    }
    if (f.sent == vlox::sent_as::one_object) {
        object_members(*f.sub, false, nullable);
        return;
    }
    type("array", false, nullable);
    if (rule_of(f).not_empty)
        w_.integer("minItems", 1);
    w_.begin_object("items");
    if (element_may_be_text(*f.sub)) {
        // An element that is a text is the element record's own text.
        w_.string("pattern", text_pattern);
    }
    object_members(*f.sub, element_may_be_text(*f.sub), false);
    w_.end_object();
}

// What no schema can state, in words, and as the kinds of the findings of
// vloxmsg --check that it leaves to the check.
const char not_stated[] =
    "No JSON Schema can state: a key sent twice (the library reads the first one, a validator "
    "judges the last), the spelling of a number (the library reads 1.0, 1e2 and -0 by its own "
    "rules, a validator by their value), an announced count that differs from its list, a key "
    "that the library reads at another level sent where it is not read, a key cut at U+0000; "
    "vloxmsg --check finds them.";
const char not_stated_kinds[] = "vloxmsg --check kinds not stated here: duplicate, number, "
                                "count, placement, key";

// The title and description of a row's schema, and the schema itself.
void type_members(json_writer &w, const row &r) noexcept {
    char text[160];
    std::snprintf(text, sizeof text, "%d %s", r.type, r.name);
    w.string("$anchor", r.name);
    w.string("title", text);
    char desc[1536];
    std::snprintf(desc, sizeof desc,
                  "The message of type %d (%s service: %s) as libvloxmsg %s reads it into the "
                  "record %s. Every key it reads is listed with its kind; other keys are allowed. "
                  "Keys without which the parse fails (with %d) or the library reports an error "
                  "are required. A JSON null stands for an absent key wherever the library reads "
                  "the two alike. %s",
                  r.type, r.family, r.what, VLOXMSG_VERSION, r.name, r.missing_result, not_stated);
    w.string("description", desc);
    w.string("$comment", not_stated_kinds);
    schema_writer(w, r).object_members(*r.desc, false, false);
}

} // namespace

void write_schema(std::FILE *out, const row &r) noexcept {
    json_writer w(out);
    w.begin_object();
    w.string("$schema", schema_uri);
    char id[160];
    std::snprintf(id, sizeof id, "%s:%s", schema_id, r.name);
    w.string("$id", id);
    type_members(w, r);
    w.end_object();
    w.finish();
}

void write_all_schemas(std::FILE *out) noexcept {
    json_writer w(out);
    w.begin_object();
    w.string("$schema", schema_uri);
    w.string("$id", schema_id);
    w.string("title", "libvloxmsg " VLOXMSG_VERSION " messages");
    w.string("description",
             "The messages of every type that libvloxmsg " VLOXMSG_VERSION
             " reads, one schema each under $defs, by the name of the type's record, which is "
             "also its anchor: validate a message of weather_info against {\"$ref\": \"" schema_id
             "#weather_info\"}. A message does not name its type, so this document itself "
             "cannot judge one: it rejects every value.");
    w.begin_object("$defs");
    for (int32_t i = 0; i < row_cnt; i++) {
        w.begin_key_object(view_of(rows[i].name));
        type_members(w, rows[i]);
        w.end_object();
    }
    w.end_object();
    w.begin_object("not");
    w.end_object();
    w.end_object();
    w.finish();
}

} // namespace vlox_tool
