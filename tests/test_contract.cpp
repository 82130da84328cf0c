// vloxmsg --check against the library's own records. Every sample, and the
// sample with one change of every kind below, goes through both the check
// and the parse, and a reader of the record (built from the descriptions of
// the public header's records, as an application reads them) compares what
// the record holds with what the message sent. The check must be silent
// exactly when the two agree: when the parse succeeds, prints no warning and
// no report, and
//   - every value that the message sends under a key that the record's
//     description reads at that place, every occurrence of the key, is in
//     the record as sent (a text with all its characters, a number by its
//     value, an array with each element, an object with each member; a
//     JSON null as the absent value, where the record holds that);
//   - every field of the record that holds something had its key sent;
//   - no key that the library reads at another level is sent in a place
//     where it is not read, unless every object of that level has its own
//     (it is then another key of the same name).
// The change kinds: every value in another kind, every member and element
// left out, every member sent twice (with its value and with another),
// every member moved to the top level, one level up and into a new object,
// every number and every text in other forms, every array emptied, cut to
// its first element and with its first element twice, the message in
// other roots, and the text with other blanks, comments and escapes.
//
// The check also predicts the parse: its result, its warnings and its
// reports, exactly; and, for four kinds of change (a value in another kind
// or as "999", a member or element left out, a member moved to the top
// level) and the cases of tests/contract_cases.json (with the exact lines
// the check prints), every finding is about the change and every field that
// the change leaves empty lies at or below a finding. The tool's reader reads
// every text that the library takes for JSON as the library's tree holds
// it, and the check takes steps in proportion to the message's size.
#include "contract.h"
#include "json_reader.h"
#include "support.h"
#include "table_row.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vlox_tool::json_kind;
using vlox_tool::json_value;

// ---------------------------------------------------------------------------
// The message as sent: every member (a key sent twice included), texts with
// every character, numbers as written
// ---------------------------------------------------------------------------

struct jmember;

struct jv {
    enum kind_t { string, number, object, array, true_value, false_value, null } kind = null;
    std::string text;  // string: decoded (a U+0000 kept); number: as written
    std::string raw;   // string: as written, with its quotes
    bool exact = true; // string: no unpaired surrogate
    std::vector<jmember> members;
    std::vector<jv> elements;
};

struct jmember {
    std::string key; // decoded
    std::string raw; // as written, with its quotes
    jv value;
};

const char *kind_name(jv::kind_t k) {
    static const char *const names[] = {"string", "number", "object", "array",
                                        "true",   "false",  "null"};
    return names[k];
}

void put_utf8(std::string *out, unsigned long cp) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A JSON text by RFC 8259, with the blanks and comments that the library
// allows between tokens.
class sent_parser {
  public:
    explicit sent_parser(const std::string &s) : s_(s) {}

    bool parse(jv *out) {
        blanks();
        if (!value(out))
            return false;
        blanks();
        return i_ == s_.size();
    }

  private:
    void blanks() {
        for (;;) {
            while (i_ < s_.size() && std::strchr(" \t\n\r\v\f", s_[i_]) && s_[i_])
                i_++;
            if (s_.compare(i_, 2, "/*") == 0) {
                size_t end = s_.find("*/", i_ + 2);
                i_ = end == std::string::npos ? s_.size() : end + 2;
            } else if (s_.compare(i_, 2, "//") == 0) {
                size_t end = s_.find('\n', i_);
                i_ = end == std::string::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool hex4(size_t at, unsigned long *v) {
        if (at + 4 > s_.size())
            return false;
        *v = std::strtoul(s_.substr(at, 4).c_str(), nullptr, 16);
        return true;
    }

    bool string_value(std::string *text, std::string *raw, bool *exact) {
        size_t start = i_++;
        *exact = true;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] != '\\') {
                *text += s_[i_++];
                continue;
            }
            char c = s_[i_ + 1];
            i_ += 2;
            unsigned long cp = 0;
            switch (c) {
            case 'b':
                *text += '\b';
                break;
            case 'f':
                *text += '\f';
                break;
            case 'n':
                *text += '\n';
                break;
            case 'r':
                *text += '\r';
                break;
            case 't':
                *text += '\t';
                break;
            case 'u':
                if (!hex4(i_, &cp))
                    return false;
                i_ += 4;
                if (cp >= 0xD800 && cp < 0xDC00 && s_.compare(i_, 2, "\\u") == 0) {
                    unsigned long low = 0;
                    if (hex4(i_ + 2, &low) && low >= 0xDC00 && low < 0xE000) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        i_ += 6;
                    }
                }
                // An unpaired surrogate is no character: kept as its three
                // bytes, so that it differs from every text a record holds.
                if (cp >= 0xD800 && cp < 0xE000)
                    *exact = false;
                put_utf8(text, cp);
                break;
            default:
                *text += c;
                break;
            }
        }
        if (i_ >= s_.size())
            return false;
        i_++;
        *raw = s_.substr(start, i_ - start);
        return true;
    }

    bool value(jv *out) {
        if (i_ >= s_.size())
            return false;
        char c = s_[i_];
        if (c == '{' || c == '[') {
            bool object = c == '{';
            out->kind = object ? jv::object : jv::array;
            i_++;
            blanks();
            if (i_ < s_.size() && s_[i_] == (object ? '}' : ']')) {
                i_++;
                return true;
            }
            for (;;) {
                blanks();
                if (object) {
                    jmember m;
                    bool exact;
                    if (i_ >= s_.size() || s_[i_] != '"' || !string_value(&m.key, &m.raw, &exact))
                        return false;
                    blanks();
                    if (i_ >= s_.size() || s_[i_++] != ':')
                        return false;
                    blanks();
                    if (!value(&m.value))
                        return false;
                    out->members.push_back(std::move(m));
                } else {
                    out->elements.emplace_back();
                    if (!value(&out->elements.back()))
                        return false;
                }
                blanks();
                if (i_ < s_.size() && s_[i_] == ',') {
                    i_++;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == (object ? '}' : ']')) {
                    i_++;
                    return true;
                }
                return false;
            }
        }
        if (c == '"') {
            out->kind = jv::string;
            return string_value(&out->text, &out->raw, &out->exact);
        }
        for (auto [word, kind] :
             {std::pair{"true", jv::true_value}, std::pair{"false", jv::false_value},
              std::pair{"null", jv::null}}) {
            if (s_.compare(i_, std::strlen(word), word) == 0) {
                out->kind = kind;
                i_ += std::strlen(word);
                return true;
            }
        }
        size_t start = i_;
        while (i_ < s_.size() && std::strchr("-+.eE0123456789", s_[i_]) && s_[i_])
            i_++;
        out->kind = jv::number;
        out->text = s_.substr(start, i_ - start);
        return i_ > start;
    }

    const std::string &s_;
    size_t i_ = 0;
};

// A string as JSON: quotes, backslashes and control characters escaped.
std::string json_quoted(const std::string &s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

jv string_of(const std::string &text, const std::string &raw = "") {
    jv v;
    v.kind = jv::string;
    v.text = text;
    v.raw = raw.empty() ? json_quoted(text) : raw;
    return v;
}

jv number_of(const std::string &text) {
    jv v;
    v.kind = jv::number;
    v.text = text;
    return v;
}

// How a value is written: `blank` between tokens, `comment` after each comma.
struct style {
    std::string blank;
    std::string comment;
};

void write(const jv &v, const style &st, std::string *out) {
    switch (v.kind) {
    case jv::string:
        *out += v.raw;
        return;
    case jv::number:
        *out += v.text;
        return;
    case jv::true_value:
    case jv::false_value:
    case jv::null:
        *out += kind_name(v.kind);
        return;
    case jv::object:
    case jv::array:
        break;
    }
    bool object = v.kind == jv::object;
    *out += object ? '{' : '[';
    size_t n = object ? v.members.size() : v.elements.size();
    for (size_t k = 0; k < n; k++) {
        if (k > 0)
            *out += "," + st.comment;
        *out += st.blank;
        if (object) {
            *out += v.members[k].raw + st.blank + ":" + st.blank;
            write(v.members[k].value, st, out);
        } else {
            write(v.elements[k], st, out);
        }
    }
    *out += st.blank;
    *out += object ? '}' : ']';
}

std::string written(const jv &v, const style &st = {}) {
    std::string out;
    write(v, st, &out);
    return out;
}

// A value's place: the member or element index at each level.
using place = std::vector<size_t>;

jv *at(jv *root, const place &p) {
    jv *v = root;
    for (size_t k : p)
        v = v->kind == jv::object ? &v->members[k].value : &v->elements[k];
    return v;
}

// The path of a place as the check prints it.
std::string path_text(const jv &root, const place &p) {
    std::string out;
    const jv *v = &root;
    for (size_t k : p) {
        if (v->kind == jv::object) {
            out += (out.empty() ? "" : "/") + v->members[k].key;
            v = &v->members[k].value;
        } else {
            out += "[" + std::to_string(k) + "]";
            v = &v->elements[k];
        }
    }
    return out;
}

void places_of(const jv &v, place &p, std::vector<place> *out) {
    if (!p.empty())
        out->push_back(p);
    size_t n = v.kind == jv::object  ? v.members.size()
               : v.kind == jv::array ? v.elements.size()
                                     : 0;
    for (size_t k = 0; k < n; k++) {
        p.push_back(k);
        places_of(v.kind == jv::object ? v.members[k].value : v.elements[k], p, out);
        p.pop_back();
    }
}

// ---------------------------------------------------------------------------
// The record reader: what the record holds, against what was sent
// ---------------------------------------------------------------------------

// The integer a JSON number has exactly, in decimal ("1.0e1" is "10"), or
// "" for one that is no integer or has more than 30 digits.
std::string integer_text(const std::string &n) {
    size_t i = 0;
    bool negative = n.compare(0, 1, "-") == 0;
    if (negative)
        i++;
    std::string digits;
    long frac = 0;
    for (; i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])); i++)
        digits += n[i];
    if (i < n.size() && n[i] == '.') {
        for (i++; i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])); i++, frac++)
            digits += n[i];
    }
    long exponent = 0;
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E'))
        exponent = std::strtol(n.c_str() + i + 1, nullptr, 10);
    exponent -= frac;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return "0";
    while (exponent < 0 && digits.back() == '0') {
        digits.pop_back();
        exponent++;
    }
    if (exponent < 0 || exponent + static_cast<long>(digits.size()) > 30)
        return "";
    return (negative ? "-" : "") + digits + std::string(static_cast<size_t>(exponent), '0');
}

// A field of the record as the objects of one place send it: the fields
// of records read in place (a header) are fields of the object that holds
// them, at their record's address.
struct rfield {
    const vlox::field_desc *f;
    const vlox::record_desc *owner;
    const char *base; // the owner's record, null for a record that holds nothing
    size_t index;     // in the owner's fields
};

void flatten(const vlox::record_desc &d, const char *base, std::vector<rfield> *out) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        if (f.kind == vlox::field_kind::record && f.key.empty())
            flatten(*f.sub, base ? base + f.offset : nullptr, out);
        else
            out->push_back(rfield{&f, &d, base, i});
    }
}

bool has_self_text(const vlox::record_desc &d) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        if (d.fields[i].kind == vlox::field_kind::self_text)
            return true;
    }
    return false;
}

const jmember *first_member(const jv &obj, std::string_view key) {
    for (const jmember &m : obj.members) {
        if (m.key == key)
            return &m;
    }
    return nullptr;
}

class record_reader {
  public:
    explicit record_reader(const vlox_tool::row &r) : row_(r) { levels(*r.desc, ""); }

    // Whether the record at `rec` holds what the message `root` sends; the
    // first difference goes to `why`.
    bool holds(const jv &root, const void *rec, std::string *why) {
        instances_.clear();
        walk(root, static_cast<const char *>(rec), *row_.desc, "", true);
        why_.clear();
        bool ok = root.kind == jv::object;
        if (!ok)
            why_ = "the message is no object";
        ok = walk(root, static_cast<const char *>(rec), *row_.desc, "", false) && ok;
        *why = why_;
        return ok;
    }

  private:
    void levels(const vlox::record_desc &d, const std::string &pattern) {
        std::vector<rfield> fields;
        flatten(d, nullptr, &fields);
        std::set<std::string> &keys = keys_at_[pattern];
        for (const rfield &r : fields) {
            const vlox::field_desc &f = *r.f;
            if (!f.key.empty())
                keys.insert(std::string(f.key));
            std::string below = (pattern.empty() ? "" : pattern + "/") + std::string(f.key);
            if (f.kind == vlox::field_kind::record)
                levels(*f.sub, below);
            else if (f.kind == vlox::field_kind::array)
                levels(*f.sub, f.sent == vlox::sent_as::one_object ? below : below + "[]");
        }
    }

    bool differ(const std::string &what) {
        if (why_.empty())
            why_ = what;
        return false;
    }

    // Whether the library reads the field `r` of an object: its condition,
    // from the record's tested field (an integer) or from the object (an
    // array).
    bool reads(const rfield &r, const jv &obj) {
        const vlox::field_rule *rule = r.f->rule;
        if (!rule || rule->read_if == vlox::read_test::always)
            return true;
        if (rule->read_if == vlox::read_test::is_array) {
            // The tested field, as the description's references give it.
            const vlox::field_ref ref = r.owner->refs[r.index];
            const vlox::field_desc &tested = ref.in == vlox::no_field
                                                 ? r.owner->fields[ref.at]
                                                 : r.owner->fields[ref.in].sub->fields[ref.at];
            const jmember *m = first_member(obj, tested.key);
            return m && m->value.kind == jv::array;
        }
        int32_t v = r.base ? vlox::field_at<int32_t>(r.base, rule->if_off) : 0;
        return (v == rule->if_value) == (rule->read_if == vlox::read_test::equals);
    }

    // The member whose value the library reads for the array field `r`, or
    // for the field before it when `r` is read in its place.
    const jmember *list_source(const std::vector<rfield> &fields, size_t k, const jv &obj) {
        const rfield &r = fields[k];
        if (r.f->sent == vlox::sent_as::other_key) {
            const jmember *main = first_member(obj, fields[k - 1].f->key);
            const jmember *m = first_member(obj, r.f->key);
            return (!main || main->value.kind != jv::array) && m && m->value.kind == jv::array
                       ? m
                       : nullptr;
        }
        const jmember *m = first_member(obj, r.f->key);
        return m && m->value.kind ==
                           (r.f->sent == vlox::sent_as::one_object ? jv::object : jv::array)
                   ? m
                   : nullptr;
    }

    // An object of the place `pattern` read into the record at `base` with
    // `d` (null: a record that holds nothing). Noting: what the library
    // reads, place by place. Else: whether the record holds what it sends.
    bool walk(const jv &obj, const char *base, const vlox::record_desc &d,
              const std::string &pattern, bool noting) {
        std::vector<rfield> fields;
        flatten(d, base, &fields);
        if (noting && obj.kind == jv::object)
            instances_[pattern].push_back(&obj);
        bool ok = true;
        for (size_t k = 0; k < fields.size(); k++) {
            const rfield &r = fields[k];
            const vlox::field_desc &f = *r.f;
            if (f.kind == vlox::field_kind::self_text)
                continue;
            std::string below = (pattern.empty() ? "" : pattern + "/") + std::string(f.key);
            // A key read in place of the one before it fills that one's field.
            const bool instead = f.sent == vlox::sent_as::other_key;
            const vlox::field_desc &target = instead ? *fields[k - 1].f : f;
            const bool read = reads(r, obj);
            if (noting) {
                if (!read)
                    continue;
                if (f.kind == vlox::field_kind::record) {
                    const jmember *m = first_member(obj, f.key);
                    if (m && m->value.kind == jv::object)
                        walk(m->value, base + f.offset, *f.sub, below, true);
                } else if (f.kind == vlox::field_kind::array) {
                    const jmember *m = list_source(fields, k, obj);
                    if (!m)
                        continue;
                    const char *block = static_cast<const char *>(vlox::block_at(base, f.offset));
                    int32_t count = vlox::field_at<int32_t>(base, f.count_off);
                    if (f.sent == vlox::sent_as::one_object) {
                        if (block)
                            walk(m->value, block, *f.sub, below, true);
                        continue;
                    }
                    for (int32_t j = 0;
                         block && j < count && j < static_cast<int32_t>(m->value.elements.size());
                         j++)
                        walk(m->value.elements[j], block + j * f.sub->size, *f.sub, below + "[]",
                             true);
                }
                continue;
            }
            // Every member of the key, against what the field holds (the
            // absent value when the library does not read it from this key).
            const char *held_base = read ? base : nullptr;
            if (instead && !list_source(fields, k, obj))
                held_base = nullptr;
            bool sent = false;
            for (const jmember &m : obj.members) {
                if (m.key != f.key)
                    continue;
                sent = true;
                if (!compare(m.value, target, held_base, below))
                    ok = differ(below + ": " + written(m.value).substr(0, 60) +
                                " is not what the record holds");
            }
            if (instead)
                continue;
            // A field that holds something whose key was not sent.
            bool alt_sent = k + 1 < fields.size() &&
                            fields[k + 1].f->sent == vlox::sent_as::other_key &&
                            first_member(obj, fields[k + 1].f->key);
            if (!sent && !alt_sent && base && !absent(f, base))
                ok = differ(below + ": the record holds a value that was not sent");
        }
        if (noting || obj.kind != jv::object)
            return ok;
        const std::set<std::string> &keys = keys_at_[pattern];
        for (const jmember &m : obj.members) {
            if (keys.count(m.key))
                continue;
            std::string at = (pattern.empty() ? "" : pattern + "/") + m.key;
            if (misplaced(m.key, pattern) || misplaced_inside(m.value))
                ok = differ(at + ": a key read elsewhere, sent where it is not read");
        }
        return ok;
    }

    // Whether a field of the record at `base` holds its absent value.
    bool absent(const vlox::field_desc &f, const char *base) {
        switch (f.kind) {
        case vlox::field_kind::text:
        case vlox::field_kind::self_text:
            return !vlox::field_at<char *>(base, f.offset);
        case vlox::field_kind::number_text: {
            const char *t = vlox::field_at<char *>(base, f.offset);
            return !t || std::string(t) == "0";
        }
        case vlox::field_kind::integer:
            return vlox::field_at<int32_t>(base, f.offset) == 0;
        case vlox::field_kind::record: {
            std::vector<rfield> fields;
            flatten(*f.sub, base + f.offset, &fields);
            for (const rfield &r : fields) {
                if (r.f->sent != vlox::sent_as::other_key && !absent(*r.f, r.base))
                    return false;
            }
            return true;
        }
        case vlox::field_kind::array:
            return f.sent == vlox::sent_as::other_key ||
                   vlox::field_at<int32_t>(base, f.count_off) == 0;
        }
        return true;
    }

    // Whether the field `f` of the record at `base` (null: the absent value)
    // holds the value `v` as sent.
    bool compare(const jv &v, const vlox::field_desc &f, const char *base,
                 const std::string &pattern) {
        if (v.kind == jv::null)
            return !base || absent(f, base);
        switch (f.kind) {
        case vlox::field_kind::text:
        case vlox::field_kind::self_text: {
            const char *t = base ? vlox::field_at<char *>(base, f.offset) : nullptr;
            return v.kind == jv::string && v.exact && t && v.text == t;
        }
        case vlox::field_kind::number_text: {
            const char *t = base ? vlox::field_at<char *>(base, f.offset) : "0";
            return v.kind == jv::number && integer_text(v.text) == (t ? t : "(null)");
        }
        case vlox::field_kind::integer:
            return v.kind == jv::number &&
                   integer_text(v.text) ==
                       std::to_string(base ? vlox::field_at<int32_t>(base, f.offset) : 0);
        case vlox::field_kind::record:
            return v.kind == jv::object &&
                   walk(v, base ? base + f.offset : nullptr, *f.sub, pattern, false);
        case vlox::field_kind::array:
            break;
        }
        const char *block =
            base ? static_cast<const char *>(vlox::block_at(base, f.offset)) : nullptr;
        const int32_t count = base ? vlox::field_at<int32_t>(base, f.count_off) : 0;
        if (f.sent == vlox::sent_as::one_object)
            return v.kind == jv::object && (count == 0 || block) &&
                   walk(v, count == 1 ? block : nullptr, *f.sub, pattern, false);
        if (v.kind != jv::array || static_cast<size_t>(count) != v.elements.size() ||
            (count > 0 && !block))
            return false;
        for (int32_t j = 0; j < count; j++) {
            const jv &e = v.elements[j];
            const char *erec = block + j * f.sub->size;
            if (e.kind == jv::object) {
                if (!walk(e, erec, *f.sub, pattern + "[]", false))
                    return false;
            } else if (e.kind == jv::string && has_self_text(*f.sub)) {
                // The element itself, as the record's text; nothing else.
                if (!walk(e, erec, *f.sub, pattern + "[]", false))
                    return false;
                for (uint32_t i = 0; i < f.sub->n_fields; i++) {
                    const vlox::field_desc &t = f.sub->fields[i];
                    if (t.kind == vlox::field_kind::self_text &&
                        !compare(e, t, erec, pattern + "[]"))
                        return false;
                }
            } else {
                return false;
            }
        }
        return true;
    }

    // Whether a member of `key` at `pattern` (none: in an object that is
    // not read) is the value of a key read at another place: one where an
    // object lacks it, or, when no place reads an object, the first place.
    bool misplaced(const std::string &key, const std::string *pattern) {
        bool elsewhere = false, all_empty = true;
        for (const auto &[p, keys] : keys_at_) {
            if ((pattern && p == *pattern) || !keys.count(key))
                continue;
            elsewhere = true;
            auto it = instances_.find(p);
            if (it == instances_.end() || it->second.empty())
                continue;
            all_empty = false;
            for (const jv *obj : it->second) {
                if (!first_member(*obj, key))
                    return true;
            }
        }
        return elsewhere && all_empty;
    }
    bool misplaced(const std::string &key, const std::string &pattern) {
        return misplaced(key, &pattern);
    }

    bool misplaced_inside(const jv &v) {
        for (const jmember &m : v.members) {
            if (misplaced(m.key, nullptr))
                return true;
            if (misplaced_inside(m.value))
                return true;
        }
        for (const jv &e : v.elements) {
            if (misplaced_inside(e))
                return true;
        }
        return false;
    }

    const vlox_tool::row &row_;
    std::map<std::string, std::set<std::string>> keys_at_;
    std::map<std::string, std::vector<const jv *>> instances_;
    std::string why_;
};

// ---------------------------------------------------------------------------
// The parse and the check of one message
// ---------------------------------------------------------------------------

const vlox::dispatch_row &dispatch_row_of(const vlox_tool::row &r) {
    if (const vlox::dispatch_row *row = vtest::table_row(r.type))
        return *row;
    ADD_FAILURE() << "no dispatch row for " << r.type;
    return callbacks[0];
}

struct parsed {
    int32_t rc = 0;
    std::string reports; // what the parse printed besides the dump
    bool holds = false;  // the record holds what was sent
    std::string why;
};

parsed parse_and_read(const vlox_tool::row &r, const std::string &json, const jv &sent) {
    parsed p;
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    p.rc = vlox_parse_json_msg(json.c_str(), &msg, r.type);
    std::string printed = testing::internal::GetCapturedStdout();
    if (p.rc == VLOX_OK) {
        testing::internal::CaptureStdout();
        dispatch_row_of(r).dump(msg);
        std::string dump = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(printed.size() >= dump.size() &&
                    printed.compare(printed.size() - dump.size(), dump.size(), dump) == 0)
            << "the parse's output does not end with its dump";
        p.reports = printed.substr(0, printed.size() - std::min(dump.size(), printed.size()));
        record_reader reader(r);
        p.holds = reader.holds(sent, msg, &p.why) && p.reports.empty();
        if (!p.reports.empty() && p.why.empty())
            p.why = "the parse printed: " + p.reports;
    } else {
        p.reports = printed;
        p.why = "the parse fails with " + std::to_string(p.rc);
    }
    vlox_delete_json_msg(msg);
    return p;
}

struct doc_deleter {
    void operator()(vlox_tool::json_doc *d) const { vlox_tool::json_free(d); }
};

struct checked {
    std::vector<std::string> lines;
    std::vector<vlox_tool::finding_kind> kinds;
    int32_t result = 0;
    uint64_t steps = 0;
};

checked check(const vlox_tool::row &r, const std::string &json, bool unread = false) {
    checked c;
    char error[200] = "";
    std::unique_ptr<vlox_tool::json_doc, doc_deleter> doc(
        vlox_tool::json_read(json.c_str(), error, sizeof error));
    EXPECT_TRUE(doc) << error << ": " << json;
    if (!doc)
        return c;
    vlox_tool::finding_list list;
    vlox_tool::check_options options;
    options.unread = unread;
    vlox_tool::check_stats stats;
    EXPECT_TRUE(
        vlox_tool::check_message(list, r, vlox_tool::json_root(doc.get()), options, &stats));
    for (size_t i = 0; i < list.size(); i++) {
        const auto &it = list.at(i);
        std::string path(list.text(it.path, it.path_len));
        c.lines.push_back((path.empty() ? "(root)" : path) + ": " +
                          std::string(list.text(it.message, it.message_len)));
        c.kinds.push_back(it.kind);
    }
    c.result = list.result;
    c.steps = stats.steps;
    return c;
}

int occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

int kinds_of(const checked &c, vlox_tool::finding_kind kind) {
    int n = 0;
    for (vlox_tool::finding_kind k : c.kinds)
        n += k == kind ? 1 : 0;
    return n;
}

std::string sample_of(const vlox_tool::row &r) {
    return vtest::read_file(std::string(VLOXMSG_EXAMPLES_DIR) + "/" + std::to_string(r.type) + "_" +
                            r.name + ".json");
}

jv sample_value(const vlox_tool::row &r) {
    jv v;
    std::string text = sample_of(r);
    EXPECT_TRUE(sent_parser(text).parse(&v)) << r.type;
    return v;
}

// ---------------------------------------------------------------------------
// The changes
// ---------------------------------------------------------------------------

struct change {
    std::string kind; // which kind of change, for the tallies
    std::string what; // the change, in words
    jv message;
    style st;
};

// The sample with the value at `p` replaced by `v`.
jv replaced(const jv &sample, const place &p, const jv &v) {
    jv m = sample;
    *at(&m, p) = v;
    return m;
}

bool has_key(const jv &obj, const std::string &key) {
    return first_member(obj, key) != nullptr;
}

std::string escaped_fully(const std::string &text) {
    // Every byte below 0x80 as a \u escape, the rest as it is.
    std::string out = "\"";
    for (unsigned char c : text) {
        char esc[8];
        if (c < 0x80) {
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void changes_of(const jv &sample, std::vector<change> *out) {
    auto add = [&](const std::string &kind, const std::string &what, jv m, style st = {}) {
        out->push_back(change{kind, what, std::move(m), std::move(st)});
    };
    std::vector<place> places;
    place p;
    places_of(sample, p, &places);
    for (const place &pl : places) {
        const jv &v = *at(const_cast<jv *>(&sample), pl);
        const std::string path = path_text(sample, pl);
        place parent_place(pl.begin(), pl.end() - 1);
        const jv &parent = *at(const_cast<jv *>(&sample), parent_place);
        const bool is_member = parent.kind == jv::object;

        // Kinds.
        jv seven_text = string_of("7"), seven = number_of("7"), object, array, yes, null;
        object.kind = jv::object;
        array.kind = jv::array;
        yes.kind = jv::true_value;
        for (const jv *k : {&seven_text, &seven, &object, &array, &yes, &null}) {
            if (k->kind != v.kind)
                add("kinds", path + " as " + written(*k), replaced(sample, pl, *k));
        }
        // Omissions.
        {
            jv m = sample;
            jv *holder = at(&m, parent_place);
            if (is_member)
                holder->members.erase(holder->members.begin() + pl.back());
            else
                holder->elements.erase(holder->elements.begin() + pl.back());
            add("omissions", path + " left out", m);
        }
        if (is_member) {
            const jmember &mem = parent.members[pl.back()];
            // Duplicates: the same value, and another one.
            for (int other = 0; other < 2; other++) {
                jv m = sample;
                jv *holder = at(&m, parent_place);
                jmember twice = mem;
                if (other) {
                    switch (v.kind) {
                    case jv::string:
                        twice.value = string_of(v.text + "x");
                        break;
                    case jv::number:
                        twice.value = number_of(v.text == "0" ? "1" : "0");
                        break;
                    case jv::object:
                        twice.value = object;
                        break;
                    case jv::array:
                        twice.value = array;
                        break;
                    default:
                        twice.value = seven_text;
                        break;
                    }
                }
                holder->members.insert(holder->members.begin() + pl.back() + 1, twice);
                add("duplicates", path + " sent twice" + (other ? ", the second other" : ""), m);
            }
            // Moves: to the top level, one level up, into a new object.
            if (pl.size() > 1 && !has_key(sample, mem.key)) {
                jv m = sample;
                jv *holder = at(&m, parent_place);
                jmember moved = holder->members[pl.back()];
                holder->members.erase(holder->members.begin() + pl.back());
                m.members.push_back(moved);
                add("moves", path + " moved to the top level", m);
            }
            if (pl.size() > 2) {
                place up(pl.begin(), pl.end() - 2);
                const jv &grand = *at(const_cast<jv *>(&sample), up);
                if (grand.kind == jv::object && !has_key(grand, mem.key)) {
                    jv m = sample;
                    jmember moved = at(&m, parent_place)->members[pl.back()];
                    at(&m, parent_place)
                        ->members.erase(at(&m, parent_place)->members.begin() + pl.back());
                    at(&m, up)->members.push_back(moved);
                    add("moves", path + " moved one level up", m);
                }
            }
            {
                jv m = sample;
                jv *holder = at(&m, parent_place);
                jmember wrapper;
                wrapper.key = "meta";
                wrapper.raw = "\"meta\"";
                wrapper.value.kind = jv::object;
                wrapper.value.members.push_back(holder->members[pl.back()]);
                holder->members[pl.back()] = wrapper;
                add("moves", path + " moved into a new object", m);
            }
            // Text forms of the key: escaped (the same key), and cut.
            {
                jv m = sample;
                jmember &k = at(&m, parent_place)->members[pl.back()];
                k.raw = escaped_fully(k.key);
                add("text forms", path + " with its key escaped", m);
                jv c = sample;
                jmember &ck = at(&c, parent_place)->members[pl.back()];
                ck.raw = "\"" + ck.key + "\\u0000x\"";
                ck.key += std::string(1, '\0') + "x";
                add("text forms", path + " with its key cut at U+0000", c);
            }
        }
        // Number forms.
        if (v.kind == jv::number) {
            std::string n = v.text;
            bool negative = n[0] == '-';
            std::string digits = negative ? n.substr(1) : n;
            std::vector<std::string> forms = {"-0",
                                              "-0.0",
                                              "0.0",
                                              n + ".0",
                                              n + "e0",
                                              n + ".5",
                                              "1e2",
                                              "105",
                                              negative ? digits : "-" + digits,
                                              "4294967296",
                                              std::to_string(4294967296LL + 7),
                                              "9223372036854775807",
                                              "9223372036854775808",
                                              "-9223372036854775809",
                                              "1e400"};
            for (const std::string &f : forms) {
                if (f != n)
                    add("number forms", path + " as " + f, replaced(sample, pl, number_of(f)));
            }
        }
        // Text forms.
        if (v.kind == jv::string) {
            std::vector<jv> forms = {
                string_of(""),
                string_of(v.text, escaped_fully(v.text)),
                string_of(v.text + std::string(1, '\0') + "x",
                          v.raw.substr(0, v.raw.size() - 1) + "\\u0000x\""),
                string_of("?", v.raw.substr(0, v.raw.size() - 1) + "\\ud800\""),
                string_of("?", v.raw.substr(0, v.raw.size() - 1) + "\\udc00\""),
                string_of(v.text + "\xF0\x9F\x98\x80",
                          v.raw.substr(0, v.raw.size() - 1) + "\\ud83d\\ude00\""),
                string_of("999"),
                string_of(" 3"),
                string_of("3x"),
            };
            for (jv &f : forms) {
                // Written again from its raw form, so that the text is the
                // sender's.
                jv again;
                sent_parser(f.raw).parse(&again);
                add("text forms", path + " as " + f.raw, replaced(sample, pl, again));
            }
        }
        // Arrays.
        if (v.kind == jv::array && !v.elements.empty()) {
            jv first = v;
            first.elements.resize(1);
            add("arrays", path + " cut to its first element", replaced(sample, pl, first));
            jv twice = v;
            twice.elements.insert(twice.elements.begin(), v.elements[0]);
            add("arrays", path + " with its first element twice", replaced(sample, pl, twice));
            jv none = v;
            none.elements.clear();
            add("arrays", path + " emptied", replaced(sample, pl, none));
        }
    }
    // Counts: every text and number of the top level as the length of each
    // list of the message, and one more.
    std::vector<size_t> lengths;
    for (const place &pl : places) {
        const jv &v = *at(const_cast<jv *>(&sample), pl);
        if (v.kind == jv::array)
            lengths.push_back(v.elements.size());
    }
    for (size_t k = 0; k < sample.members.size(); k++) {
        const jv &v = sample.members[k].value;
        if (v.kind != jv::string && v.kind != jv::number)
            continue;
        for (size_t len : lengths) {
            for (size_t n : {len, len + 1}) {
                std::string t = std::to_string(n);
                add("counts", sample.members[k].key + " as " + t,
                    replaced(sample, {k}, v.kind == jv::string ? string_of(t) : number_of(t)));
                if (v.kind == jv::number)
                    add("counts", sample.members[k].key + " as " + t + " + 2^32",
                        replaced(sample, {k}, number_of(std::to_string(n + 4294967296ULL))));
            }
        }
    }
    // Roots.
    {
        jv array, text = string_of("x"), one = number_of("1"), null, wrapped, data;
        array.kind = jv::array;
        wrapped.kind = jv::array;
        wrapped.elements.push_back(sample);
        data.kind = jv::object;
        data.members.push_back(jmember{"data", "\"data\"", sample});
        for (const jv *r : {&array, &text, &one, &null, &wrapped, &data})
            add("roots", "the message as " + written(*r).substr(0, 20), *r);
    }
    // Text forms of the whole message.
    add("text forms", "vertical tabs between tokens", sample, style{"\v", ""});
    add("text forms", "form feeds between tokens", sample, style{"\f", ""});
    add("text forms", "comments after commas", sample, style{"\r\n", "/* , */ // x\n"});
}

// ---------------------------------------------------------------------------
// The check against the record
// ---------------------------------------------------------------------------

// Every sample and every change of it: the check is silent exactly when the
// record holds what was sent, and predicts the parse's result, warnings and
// reports.
TEST(Contract, SilentExactlyWhenTheRecordHoldsWhatWasSent) {
    std::map<std::string, std::array<int, 3>> tally; // changes, false silences, false alarms
    int false_silences = 0, false_alarms = 0, total = 0, shown = 0;
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        jv sample = sample_value(r);
        std::vector<change> changes;
        changes.push_back(change{"samples", "the sample", sample, {}});
        changes_of(sample, &changes);
        for (const change &c : changes) {
            std::string json = written(c.message, c.st);
            jv sent;
            ASSERT_TRUE(sent_parser(json).parse(&sent)) << json;
            parsed p = parse_and_read(r, json, sent);
            checked k = check(r, json);
            total++;
            auto &t = tally[c.kind];
            t[0]++;
            const bool silent = k.lines.empty();
            std::string context =
                std::to_string(r.type) + " " + r.name + ", " + c.what + ":\n  " +
                json.substr(0, 400) + "\n  parse " + std::to_string(p.rc) +
                (p.holds ? ", the record holds what was sent" : ", the record differs: " + p.why) +
                "\n  check:";
            for (const std::string &l : k.lines)
                context += "\n    " + l;
            if (silent && !p.holds) {
                false_silences++;
                t[1]++;
                if (shown++ < 20)
                    ADD_FAILURE() << "false silence: " << context;
            } else if (!silent && p.holds) {
                false_alarms++;
                t[2]++;
                if (shown++ < 20)
                    ADD_FAILURE() << "false alarm: " << context;
            }
            // The parse as predicted: its result, its warnings and reports.
            EXPECT_EQ(k.result, p.rc) << context;
            if (p.rc == VLOX_OK) {
                int warnings = occurrences(p.reports, "invalid data count.") +
                               occurrences(p.reports, "invalid member count.") +
                               occurrences(p.reports, "] BUG: totalNum ");
                EXPECT_EQ(kinds_of(k, vlox_tool::finding_kind::count), warnings) << context;
                EXPECT_EQ(kinds_of(k, vlox_tool::finding_kind::reported),
                          occurrences(p.reports, "] Error\n"))
                    << context;
            }
        }
    }
    std::string summary;
    for (const auto &[kind, t] : tally)
        summary += "  " + kind + ": " + std::to_string(t[0]) + " changes, " + std::to_string(t[1]) +
                   " false silences, " + std::to_string(t[2]) + " false alarms\n";
    std::printf("%d messages: %d false silences, %d false alarms\n%s", total, false_silences,
                false_alarms, summary.c_str());
    EXPECT_EQ(false_silences, 0);
    EXPECT_EQ(false_alarms, 0);
    EXPECT_GT(total, 20000);
}

// The rule of a message's own code that the tool states (code_rule): for
// every type, each integer of the top level sent alone with values that the
// rules test: the record holds the value sent unless the tool names a rule
// that changes it, and then what the rule says.
TEST(Contract, CodeRulesAreTheLibrarys) {
    int changed = 0;
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        std::vector<rfield> fields;
        flatten(*r.desc, nullptr, &fields);
        for (const rfield &f : fields) {
            if (f.f->kind != vlox::field_kind::integer)
                continue;
            for (int32_t value : {0, 1, -1, 105, 999}) {
                std::string json =
                    "{\"" + std::string(f.f->key) + "\":" + std::to_string(value) + "}";
                vlox_json_msg *msg = nullptr;
                testing::internal::CaptureStdout();
                int32_t rc = vlox_parse_json_msg(json.c_str(), &msg, r.type);
                testing::internal::GetCapturedStdout();
                if (rc != VLOX_OK)
                    continue;
                std::vector<rfield> held;
                flatten(*r.desc, reinterpret_cast<const char *>(msg), &held);
                int32_t stored = 0;
                for (const rfield &h : held) {
                    if (h.f == f.f)
                        stored = vlox::field_at<int32_t>(h.base, f.f->offset);
                }
                vlox_delete_json_msg(msg);
                const vlox_tool::code_rule *rule = vlox_tool::code_rule_of(r, *f.f);
                if (rule && rule->sent == value) {
                    EXPECT_EQ(stored, rule->stored) << r.type << " " << json;
                    changed++;
                } else {
                    EXPECT_EQ(stored, value) << r.type << " " << json << ": a rule of the "
                                             << "library's code that the tool does not state";
                }
            }
        }
    }
    EXPECT_GT(changed, 0);
}

// ---------------------------------------------------------------------------
// Four kinds of change, with the locality of the findings
// ---------------------------------------------------------------------------

// The record's fields by the path of the JSON they are read from.
struct field_value {
    std::string value;
    bool absent; // null, "0" or 0: what the field holds when nothing is read
};

using field_map = std::map<std::string, field_value>;

std::string join(const std::string &path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "/" + std::string(key);
}

void fields_of(const vlox::record_desc &d, const void *rec, const std::string &path,
               field_map *out) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        switch (f.kind) {
        case vlox::field_kind::text:
        case vlox::field_kind::number_text:
        case vlox::field_kind::self_text: {
            const char *t = vlox::field_at<char *>(rec, f.offset);
            bool absent = !t || (f.kind == vlox::field_kind::number_text && std::string(t) == "0");
            std::string at = f.kind == vlox::field_kind::self_text ? path : join(path, f.key);
            (*out)[at] = field_value{t ? t : "(null)", absent};
            break;
        }
        case vlox::field_kind::integer: {
            int32_t n = vlox::field_at<int32_t>(rec, f.offset);
            (*out)[join(path, f.key)] = field_value{std::to_string(n), n == 0};
            break;
        }
        case vlox::field_kind::record:
            fields_of(*f.sub, static_cast<const char *>(rec) + f.offset,
                      f.key.empty() ? path : join(path, f.key), out);
            break;
        case vlox::field_kind::array: {
            if (f.sent == vlox::sent_as::other_key)
                break;
            const char *e = static_cast<const char *>(vlox::block_at(rec, f.offset));
            int32_t count = vlox::field_at<int32_t>(rec, f.count_off);
            // The count of a list, under the list's own path.
            if (f.sent != vlox::sent_as::one_object)
                (*out)[join(path, f.key)] = field_value{std::to_string(count), count == 0};
            for (int32_t j = 0; e && j < count; j++, e += f.sub->size) {
                std::string at = join(path, f.key);
                if (f.sent != vlox::sent_as::one_object)
                    at += "[" + std::to_string(j) + "]";
                fields_of(*f.sub, e, at, out);
            }
            break;
        }
        }
    }
}

struct outcome {
    int32_t rc;
    std::string printed;
    field_map fields;
};

outcome parse(const vlox_tool::row &r, const std::string &json) {
    outcome o;
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    o.rc = vlox_parse_json_msg(json.c_str(), &msg, r.type);
    o.printed = testing::internal::GetCapturedStdout();
    if (o.rc == VLOX_OK)
        fields_of(*r.desc, msg, "", &o.fields);
    vlox_delete_json_msg(msg);
    return o;
}

int finding_count(const std::vector<std::string> &lines, const std::string &what) {
    int n = 0;
    for (const std::string &l : lines)
        n += l.find(what) != std::string::npos ? 1 : 0;
    return n;
}

// Whether `path` is `at` or lies below it.
bool at_or_below(const std::string &path, const std::string &at) {
    if (at.empty())
        return true;
    return path.compare(0, at.size(), at) == 0 &&
           (path.size() == at.size() || path[at.size()] == '/' || path[at.size()] == '[');
}

// The path of a finding, and the path where a key that is "not read here"
// would be read (empty when the finding says nothing of one).
struct finding {
    std::string path;
    std::string read_at;
};

finding finding_of(const std::string &line) {
    finding f;
    f.path = line.substr(0, line.find(": "));
    if (f.path == "(root)")
        f.path.clear();
    // "not read here (the library reads KEY in WHERE)", or "at the top
    // level"; "not read (...)" for a key inside an object that is not read.
    size_t at = line.find("not read here (the library reads ");
    if (at == std::string::npos)
        at = line.find("not read (the library reads ");
    size_t in = at == std::string::npos ? at : line.find(" in ", at);
    if (at != std::string::npos &&
        (in != std::string::npos || line.find(" at the top level)", at) != std::string::npos)) {
        std::string key = f.path.substr(f.path.find_last_of('/') + 1);
        std::string where =
            in == std::string::npos ? "" : line.substr(in + 4, line.size() - 1 - (in + 4));
        f.read_at = join(where, key);
    }
    return f;
}

bool covers(const finding &f, const std::string &field) {
    return at_or_below(field, f.path) || (!f.read_at.empty() && at_or_below(field, f.read_at));
}

// What the check said of a changed sample, against what the parse did.
// `changed` is the path of the change (and, for a move, `moved_to`); a value
// `left_out` takes the fields it held with it, which no finding needs to
// name (those of all the elements of its array, for an element: the ones
// after it move up); a field at the change that holds `sent`, the value
// sent there, holds what the change asks for, and so does a field that a
// JSON null (`sent_null`) leaves absent. A finding at the change itself is
// about it.
void expect_agreement(const vlox_tool::row &r, const outcome &clean, const std::string &json,
                      const std::string &changed, const std::string &moved_to, bool left_out,
                      const std::vector<std::string> &lines, const std::string &sent = "",
                      bool sent_null = false) {
    outcome o = parse(r, json);
    std::string reports;
    std::istringstream printed(o.printed);
    for (std::string line; std::getline(printed, line);) {
        if (line.compare(0, 1, "[") == 0)
            reports += "  " + line + "\n";
    }
    std::string context = std::to_string(r.type) + " " + r.name + ", " + changed + ": " + json +
                          "\nparse: " + std::to_string(o.rc) + "\n" + reports + "check:\n";
    for (const std::string &l : lines)
        context += "  " + l + "\n";

    std::string fails = "the parse fails with " + std::to_string(o.rc);
    if (o.rc != VLOX_OK) {
        EXPECT_GT(finding_count(lines, fails), 0) << context;
        return;
    }
    EXPECT_EQ(finding_count(lines, "the parse fails with"), 0) << context;
    int warnings = occurrences(o.printed, "invalid data count.") +
                   occurrences(o.printed, "invalid member count.") +
                   occurrences(o.printed, "] BUG: totalNum ");
    EXPECT_EQ(finding_count(lines, "(the library warns "), warnings) << context;
    EXPECT_EQ(finding_count(lines, "the library reports an error and goes on"),
              occurrences(o.printed, "] Error\n"))
        << context;

    std::vector<finding> findings;
    for (const std::string &l : lines)
        findings.push_back(finding_of(l));
    std::string taken = changed;
    if (left_out && !taken.empty() && taken.back() == ']')
        taken.erase(taken.find_last_of('['));
    std::vector<std::string> altered;
    for (const auto &[path, before] : clean.fields) {
        auto now = o.fields.find(path);
        bool absent = now == o.fields.end() || now->second.absent;
        if (now != o.fields.end() && now->second.value == before.value)
            continue;
        altered.push_back(path);
        if (!absent || before.absent || (left_out && at_or_below(path, taken)) ||
            (path == changed && !sent.empty() && now->second.value == sent) ||
            (path == changed && sent_null))
            continue;
        bool covered = false;
        for (const finding &f : findings)
            covered |= covers(f, path);
        EXPECT_TRUE(covered) << path << " is left without value, and no finding says so\n"
                             << context;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        const finding &f = findings[i];
        if (lines[i].find("(the library warns ") != std::string::npos ||
            lines[i].find("reports an error") != std::string::npos)
            continue;
        bool about_it = f.path == changed && !changed.empty();
        for (const std::string &path : altered)
            about_it |= covers(f, path);
        // At the change (or over it, or below it): then a field that the
        // library reads is there, which the change cannot alter when it
        // held the value of nothing read already.
        for (const std::string &spot : {f.path, f.read_at}) {
            for (const std::string &at : {changed, moved_to}) {
                if (spot.empty() != f.path.empty() || at.empty() ||
                    !(at_or_below(at, spot) || at_or_below(spot, at)))
                    continue;
                for (const auto &[path, before] : clean.fields)
                    about_it |= at_or_below(path, spot) && before.absent;
            }
        }
        EXPECT_TRUE(about_it) << "the finding '" << lines[i] << "' is not about the change\n"
                              << context;
    }
}

// Runs `mutate` for every value of every sample: it gives the changed
// sample, or false for none; `moved_to` gets the path a member is moved to.
void for_every_value(const std::function<bool(const jv &sample, const place &p, jv *out,
                                              std::string *moved_to)> &mutate,
                     bool left_out = false) {
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        jv sample = sample_value(r);
        outcome clean = parse(r, written(sample));
        ASSERT_EQ(clean.rc, VLOX_OK) << r.type;
        std::vector<place> places;
        place p;
        places_of(sample, p, &places);
        for (const place &pl : places) {
            jv m;
            std::string moved_to;
            if (!mutate(sample, pl, &m, &moved_to))
                continue;
            std::string json = written(m);
            expect_agreement(r, clean, json, path_text(sample, pl), moved_to, left_out,
                             check(r, json).lines);
        }
    }
}

TEST(Contract, EverySampleReadsAsWrittenAndHasNoFindings) {
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        std::string text = sample_of(r);
        ASSERT_FALSE(text.empty()) << r.type;
        // Written back, the sample gives the record of the file: what the
        // changes start from is the sample.
        outcome file = parse(r, text);
        outcome rewritten = parse(r, written(sample_value(r)));
        EXPECT_EQ(file.rc, VLOX_OK) << r.type;
        EXPECT_EQ(rewritten.printed, file.printed) << r.type;
        EXPECT_EQ(check(r, text).lines, std::vector<std::string>()) << r.type << " " << r.name;
    }
}

// A string as the number 7, a number as the string "7", an object as an
// empty array, an array as an empty object, true, false and null as "7".
TEST(Contract, EveryValueOfEverySampleInAnotherKind) {
    for_every_value([](const jv &sample, const place &p, jv *out, std::string *) {
        const jv &v = *at(const_cast<jv *>(&sample), p);
        jv to;
        switch (v.kind) {
        case jv::string:
            to = number_of("7");
            break;
        case jv::object:
            to.kind = jv::array;
            break;
        case jv::array:
            to.kind = jv::object;
            break;
        default:
            to = string_of("7");
            break;
        }
        *out = replaced(sample, p, to);
        return true;
    });
}

TEST(Contract, EveryMemberAndElementOfEverySampleLeftOut) {
    for_every_value(
        [](const jv &sample, const place &p, jv *out, std::string *) {
            *out = sample;
            jv *holder = at(out, place(p.begin(), p.end() - 1));
            if (holder->kind == jv::object)
                holder->members.erase(holder->members.begin() + p.back());
            else
                holder->elements.erase(holder->elements.begin() + p.back());
            return true;
        },
        true);
}

// Strings as "999", numbers as 999: announced counts, and the values that
// the conditions of the messages test.
TEST(Contract, EveryValueOfEverySampleChanged) {
    for_every_value([](const jv &sample, const place &p, jv *out, std::string *) {
        const jv &v = *at(const_cast<jv *>(&sample), p);
        if (v.kind != jv::string && v.kind != jv::number)
            return false;
        *out = replaced(sample, p, v.kind == jv::string ? string_of("999") : number_of("999"));
        return true;
    });
}

// Every member below the top level, to the top level (unless it has a
// member of that key).
TEST(Contract, EveryMemberOfEverySampleMovedToTheTopLevel) {
    for_every_value([](const jv &sample, const place &p, jv *out, std::string *moved_to) {
        const jv &parent = *at(const_cast<jv *>(&sample), place(p.begin(), p.end() - 1));
        if (p.size() < 2 || parent.kind != jv::object ||
            has_key(sample, parent.members[p.back()].key))
            return false;
        *out = sample;
        jv *holder = at(out, place(p.begin(), p.end() - 1));
        jmember moved = holder->members[p.back()];
        holder->members.erase(holder->members.begin() + p.back());
        out->members.push_back(moved);
        *moved_to = moved.key;
        return true;
    });
}

// ---------------------------------------------------------------------------
// The table of cases
// ---------------------------------------------------------------------------

// The place of a path of the check's form; false when there is none.
bool place_of(const jv &root, const std::string &path, place *out) {
    const jv *v = &root;
    size_t i = 0;
    out->clear();
    while (i < path.size()) {
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            size_t index = std::strtoul(path.c_str() + i + 1, nullptr, 10);
            if (v->kind != jv::array || index >= v->elements.size())
                return false;
            out->push_back(index);
            v = &v->elements[index];
            i = close + 1;
            continue;
        }
        if (path[i] == '/')
            i++;
        size_t end = path.find_first_of("/[", i);
        if (end == std::string::npos)
            end = path.size();
        std::string key = path.substr(i, end - i);
        size_t k = 0;
        while (v->kind == jv::object && k < v->members.size() && v->members[k].key != key)
            k++;
        if (v->kind != jv::object || k == v->members.size())
            return false;
        out->push_back(k);
        v = &v->members[k].value;
        i = end;
    }
    return true;
}

// The object at the path of the check's form, made (as empty objects)
// where the message has no member of its keys.
jv *object_at(jv *root, const std::string &path) {
    jv *v = root;
    for (size_t i = 0; i < path.size();) {
        if (path[i] == '/')
            i++;
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            v = &v->elements.at(std::strtoul(path.c_str() + i + 1, nullptr, 10));
            i = close + 1;
            continue;
        }
        size_t end = path.find_first_of("/[", i);
        if (end == std::string::npos)
            end = path.size();
        std::string key = path.substr(i, end - i);
        size_t k = 0;
        while (k < v->members.size() && v->members[k].key != key)
            k++;
        if (k == v->members.size()) {
            jmember made{key, json_quoted(key), {}};
            made.value.kind = jv::object;
            v->members.push_back(made);
        }
        v = &v->members[k].value;
        i = end;
    }
    return v;
}

std::pair<std::string, std::string> split_last(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::pair{std::string(), path}
                                      : std::pair{path.substr(0, slash), path.substr(slash + 1)};
}

// tests/contract_cases.json: each case names a type, one change of its
// sample ("set" a path "to" a value, "remove" a path, "move" a path to
// "to_path", "add" a member at a path (after its members; a key it has is
// then sent twice) with the value "to", "wrap" the message as the member of
// that key, the whole message as "text", or no change), the lines the check
// prints ("check") and, with "unread", those of --check --unread; "schema"
// is for the schema test (tests/test_schema.py).
TEST(Contract, TableOfChangedSamples) {
    jv cases;
    ASSERT_TRUE(sent_parser(vtest::read_file(VLOXMSG_CONTRACT_CASES)).parse(&cases));
    ASSERT_EQ(cases.kind, jv::array);
    int n = 0;
    for (const jv &c : cases.elements) {
        const jmember *type = first_member(c, "type");
        const vlox_tool::row *r =
            type ? vlox_tool::find_row(std::atoi(type->value.text.c_str())) : nullptr;
        ASSERT_TRUE(r) << "case " << n;
        jv sample = sample_value(*r);
        jv m = sample;
        std::string changed, moved_to, sent, json;
        bool left_out = false, one_change = false, sent_null = false;
        place p;
        if (const jmember *set = first_member(c, "set")) {
            changed = set->value.text;
            ASSERT_TRUE(place_of(sample, changed, &p)) << "case " << n << ": " << changed;
            const jv &to = first_member(c, "to")->value;
            m = p.empty() ? to : replaced(sample, p, to);
            if (to.kind == jv::number)
                sent = integer_text(to.text);
            else if (to.kind == jv::string)
                sent = to.text;
            sent_null = to.kind == jv::null;
            one_change = true;
        } else if (const jmember *remove = first_member(c, "remove")) {
            changed = remove->value.text;
            ASSERT_TRUE(place_of(sample, changed, &p)) << "case " << n << ": " << changed;
            jv *holder = at(&m, place(p.begin(), p.end() - 1));
            if (holder->kind == jv::object)
                holder->members.erase(holder->members.begin() + p.back());
            else
                holder->elements.erase(holder->elements.begin() + p.back());
            left_out = one_change = true;
        } else if (const jmember *move = first_member(c, "move")) {
            changed = move->value.text;
            moved_to = first_member(c, "to_path")->value.text;
            ASSERT_TRUE(place_of(sample, changed, &p)) << "case " << n << ": " << changed;
            jv *holder = at(&m, place(p.begin(), p.end() - 1));
            jmember moved = holder->members[p.back()];
            holder->members.erase(holder->members.begin() + p.back());
            auto [into, key] = split_last(moved_to);
            moved.key = key;
            moved.raw = json_quoted(key);
            object_at(&m, into)->members.push_back(moved);
            one_change = true;
        } else if (const jmember *add = first_member(c, "add")) {
            auto [into, key] = split_last(add->value.text);
            object_at(&m, into)->members.push_back(
                jmember{key, json_quoted(key), first_member(c, "to")->value});
        } else if (const jmember *wrap = first_member(c, "wrap")) {
            m = jv{};
            m.kind = jv::object;
            m.members.push_back(jmember{wrap->value.text, json_quoted(wrap->value.text), sample});
        }
        const jmember *text = first_member(c, "text");
        json = text ? text->value.text : written(m);
        for (const char *option : {"check", "unread"}) {
            const jmember *lines = first_member(c, option);
            if (!lines)
                continue;
            ASSERT_EQ(lines->value.kind, jv::array) << "case " << n;
            std::vector<std::string> want;
            for (const jv &l : lines->value.elements)
                want.push_back(l.text);
            EXPECT_EQ(check(*r, json, option[0] == 'u').lines, want)
                << "case " << n << " (" << option << "): " << r->type << " " << changed << "\n"
                << json;
        }
        // The check against the record, and for one change of the sample,
        // against the parse.
        std::vector<std::string> got = check(*r, json).lines;
        jv sent_value;
        ASSERT_TRUE(sent_parser(json).parse(&sent_value)) << json;
        parsed pr = parse_and_read(*r, json, sent_value);
        EXPECT_EQ(got.empty(), pr.holds) << "case " << n << ": " << pr.why;
        if (one_change)
            expect_agreement(*r, parse(*r, sample_of(*r)), json, changed, moved_to, left_out, got,
                             sent, sent_null);
        n++;
    }
    EXPECT_GT(n, 0);
}

// ---------------------------------------------------------------------------
// The tool's reader against the library's tree
// ---------------------------------------------------------------------------

void expect_same(const json_value *v, const vlox::node *n, const std::string &where) {
    ASSERT_EQ(static_cast<int>(v->kind) + 1, static_cast<int>(n->kind)) << where;
    switch (n->kind) {
    case vlox::node_string:
        EXPECT_EQ(std::string(v->text, v->len), std::string(n->u.str, n->len)) << where;
        return;
    case vlox::node_number: {
        bool plain;
        EXPECT_EQ(vlox_tool::number_value(v->text, v->len, &plain), vlox::number_of(n)) << where;
        return;
    }
    case vlox::node_object:
    case vlox::node_array:
        break;
    default:
        return;
    }
    ASSERT_EQ(v->len, n->len) << where;
    const json_value *e = v->first;
    for (const vlox::node *c = n->u.first; c; c = c->next, e = e->next) {
        ASSERT_TRUE(e) << where;
        if (n->kind == vlox::node_object) {
            ASSERT_EQ(std::string(e->key, e->key_len), std::string(c->key, c->key_len)) << where;
        }
        expect_same(e, c, where + "/" + std::to_string(e->index));
    }
}

// Reads `text` with both; false when the library does not take it for JSON.
bool expect_read_alike(const std::string &text, const std::string &where) {
    vlox::tree *t = nullptr;
    if (vlox::tree_parse(text.c_str(), std::strlen(text.c_str()), &t) != vlox::tree_status::ok) {
        vlox::tree_free(t);
        return false;
    }
    char error[200] = "";
    vlox_tool::json_doc *doc = vlox_tool::json_read(text.c_str(), error, sizeof error);
    EXPECT_TRUE(doc) << where << ": " << error;
    if (doc)
        expect_same(vlox_tool::json_root(doc), vlox::tree_root(t), where);
    vlox_tool::json_free(doc);
    vlox::tree_free(t);
    return true;
}

// Every text of the conformance corpus, the golden cases and the samples
// that the library takes for JSON.
TEST(Contract, ReaderReadsWhatTheLibraryReads) {
    int read = 0;
    for (const char *dir : {VLOXMSG_CONFORMANCE_DIR, VLOXMSG_CASES_DIR, VLOXMSG_EXAMPLES_DIR}) {
        for (const std::string &path : vtest::list_files(dir, ".json"))
            read += expect_read_alike(vtest::read_file(path), path) ? 1 : 0;
    }
    EXPECT_GT(read, 100);
}

// The blanks of YAJL's lexer between every two tokens, comments where a
// blank may stand, and the escapes of texts and keys that YAJL decodes in
// its own way: each is JSON for the library, and the reader reads it alike;
// whether the record holds a text as sent is the reader's `exact`.
TEST(Contract, ReaderReadsBlanksAndEscapesAsTheLibrary) {
    const struct {
        const char *text;
        bool exact; // the string `s`, and the key before it
    } cases[] = {
        {"{\"s\":\v\"a\"}", true},
        {"\f{\f\"s\"\f:\f\"a\"\f}\f", true},
        {"\v[\v{\"s\":\"a\"}\v,\f1\v]\v", true},
        {"{\"s\"/* x */:// y\n\"a\"}/* not closed", true},
        {"{\"s\":\"\\u00e9\\ud83d\\ude00\"}", true},
        {"{\"s\":\"a\\u0000b\"}", false},
        {"{\"s\":\"\\ud800\"}", false},
        {"{\"s\":\"\\ud800x\"}", false},
        {"{\"s\":\"\\ud800\\u0041\"}", false},
        {"{\"s\":\"\\ud800\\u0000z\"}", false},
        {"{\"s\":\"\\udc00\"}", false},
        {"{\"s\":\"a\\ud800\\ud800b\"}", false},
        {"{\"s\\u0000x\":\"a\"}", false},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(expect_read_alike(c.text, c.text)) << "not JSON for the library: " << c.text;
        char error[200] = "";
        std::unique_ptr<vlox_tool::json_doc, doc_deleter> doc(
            vlox_tool::json_read(c.text, error, sizeof error));
        ASSERT_TRUE(doc) << c.text << ": " << error;
        const json_value *root = vlox_tool::json_root(doc.get());
        if (root->kind == json_kind::array)
            root = root->first;
        ASSERT_EQ(root->kind, json_kind::object) << c.text;
        const json_value *s = root->first;
        EXPECT_EQ(s->exact && s->key_exact, c.exact) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Steps in proportion to the size
// ---------------------------------------------------------------------------

// A weather city list whose provinces also carry a city code, which the
// library reads in the cities: the check's steps per byte at 8,000 and at
// 64,000 provinces.
TEST(Contract, CheckStepsGrowWithTheMessageSizeOnly) {
    const vlox_tool::row *r = vlox_tool::find_row(6001);
    ASSERT_TRUE(r);
    auto message = [](int provinces) {
        std::string json = "{\"Result\":[";
        for (int i = 0; i < provinces; i++) {
            std::string n = std::to_string(i);
            json += (i ? "," : "") + std::string("{\"id\":\"") + n + "\",\"prov_name\":\"p" + n +
                    "\",\"prov_code\":\"" + n + "\",\"city_code\":\"c" + n +
                    "\",\"citys\":[{\"id\":\"" + n + "\",\"city_name\":\"c" + n +
                    "\",\"city_code\":\"" + n + "\"}]}";
        }
        return json + "]}";
    };
    std::string small = message(8000), large = message(64000);
    checked s = check(*r, small), l = check(*r, large);
    EXPECT_EQ(s.lines, std::vector<std::string>());
    EXPECT_EQ(l.lines, std::vector<std::string>());
    const double per_byte_small = static_cast<double>(s.steps) / static_cast<double>(small.size());
    const double per_byte_large = static_cast<double>(l.steps) / static_cast<double>(large.size());
    std::printf("%zu bytes: %llu steps (%.2f a byte); %zu bytes: %llu steps (%.2f a byte)\n",
                small.size(), static_cast<unsigned long long>(s.steps), per_byte_small,
                large.size(), static_cast<unsigned long long>(l.steps), per_byte_large);
    EXPECT_GT(s.steps, small.size() / 10);
    EXPECT_LT(per_byte_large, per_byte_small * 1.05);
    // The same with a finding in every province: a city code the cities
    // lack, which the check names where it is read.
    std::string lacking = large;
    for (size_t at = lacking.find(",\"city_code\":\"", lacking.find("citys"));
         at != std::string::npos; at = lacking.find(",\"city_code\":\"", at + 1)) {
        if (lacking.compare(at - 1, 1, "\"") == 0 &&
            lacking.rfind("citys", at) > lacking.rfind("prov_code", at))
            lacking.replace(at + 2, 9, "town_code");
    }
    checked f = check(*r, lacking);
    EXPECT_EQ(f.lines.size(), 64000u);
    EXPECT_LT(static_cast<double>(f.steps) / static_cast<double>(lacking.size()),
              per_byte_small * 2);
}

} // namespace
