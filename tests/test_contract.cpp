// vloxmsg --check against the library itself: the sample of every type and
// mutated samples go through both the check and the parse, and the two must
// agree. A mutated sample is the sample with one change: every value in
// another kind, every member and element left out, every value changed,
// every member moved to the top level, and the cases of
// tests/contract_cases.json (with the exact lines the check prints).
//
// The parse decides; the check agrees when
//   - it reports "the parse fails with RC" exactly when the parse fails,
//     with that result;
//   - it reports the library's warnings ("... count.", "BUG: totalNum") and
//     its reports that are no failure ("Error" with result 0) as often as
//     the parse prints them;
//   - every field of the record that the change leaves null or 0 lies at or
//     below the path of a finding (or is where a key that is "not read here"
//     would be read);
//   - every other finding is about the change: at its path (which holds a
//     field that the library reads), above or below it, or over a field
//     that the change altered.
// The tool's reader, which the check walks, reads every text that the
// library takes for JSON as the library's tree holds it.
#include "contract.h"
#include "json_reader.h"
#include "support.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vlox_tool::json_kind;
using vlox_tool::json_value;

// ---------------------------------------------------------------------------
// Documents of the tool's reader, and writing them back with one change
// ---------------------------------------------------------------------------

struct doc_deleter {
    void operator()(vlox_tool::json_doc *d) const { vlox_tool::json_free(d); }
};

// A text and its document (whose texts point into it).
struct document {
    std::string text;
    std::unique_ptr<vlox_tool::json_doc, doc_deleter> doc;
    const json_value *root() const { return doc ? vlox_tool::json_root(doc.get()) : nullptr; }
};

document read_document(std::string text) {
    document d{std::move(text), nullptr};
    char error[200] = "";
    d.doc.reset(vlox_tool::json_read(d.text.c_str(), error, sizeof error));
    EXPECT_TRUE(d.doc) << error;
    return d;
}

// One change: the value `target` is written as `replacement` (a JSON text),
// or left out (`remove`); `into`, an object, gets the target as its last
// member, under the key `key` (its own when empty).
struct mutation {
    const json_value *target = nullptr;
    std::string replacement;
    bool remove = false;
    const json_value *into = nullptr;
    std::string key;
};

void write_string(std::string *out, const char *s, size_t len) {
    *out += '"';
    for (size_t i = 0; i < len; i++) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            *out += esc;
        } else {
            *out += static_cast<char>(c);
        }
    }
    *out += '"';
}

void write_json(std::string *out, const json_value *v, const mutation &m) {
    if (v == m.target && !m.replacement.empty()) {
        *out += m.replacement;
        return;
    }
    switch (v->kind) {
    case json_kind::string:
        write_string(out, v->text, v->len);
        return;
    case json_kind::number:
        out->append(v->text, v->len);
        return;
    case json_kind::true_value:
        *out += "true";
        return;
    case json_kind::false_value:
        *out += "false";
        return;
    case json_kind::null:
        *out += "null";
        return;
    case json_kind::object:
    case json_kind::array:
        break;
    }
    bool object = v->kind == json_kind::object;
    *out += object ? '{' : '[';
    bool first = true;
    auto put = [&](const json_value *e) {
        if (!first)
            *out += ',';
        first = false;
        if (object && e == m.target && v == m.into && !m.key.empty()) {
            write_string(out, m.key.data(), m.key.size());
            *out += ':';
        } else if (object) {
            write_string(out, e->key, e->key_len);
            *out += ':';
        }
        write_json(out, e, m);
    };
    for (const json_value *e = v->first; e; e = e->next) {
        if (e == m.target && (m.remove || m.into))
            continue;
        put(e);
    }
    if (v == m.into)
        put(m.target);
    *out += object ? '}' : ']';
}

std::string written(const json_value *root, const mutation &m = {}) {
    std::string out;
    write_json(&out, root, m);
    return out;
}

// The path of a value as the check prints it ("(root)" for the root).
std::string path_of(const json_value *v) {
    if (!v->parent)
        return "";
    std::string up = path_of(v->parent);
    if (v->parent->kind == json_kind::array)
        return up + "[" + std::to_string(v->index) + "]";
    return (up.empty() ? "" : up + "/") + std::string(v->key, v->key_len);
}

// The value at a path of the check's form; null when there is none.
const json_value *at_path(const json_value *root, const std::string &path) {
    const json_value *v = root;
    size_t i = 0;
    while (v && i < path.size()) {
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            unsigned long index = std::strtoul(path.c_str() + i + 1, nullptr, 10);
            const json_value *e = v->kind == json_kind::array ? v->first : nullptr;
            while (e && e->index != index)
                e = e->next;
            v = e;
            i = close + 1;
        } else {
            if (path[i] == '/')
                i++;
            size_t end = path.find_first_of("/[", i);
            if (end == std::string::npos)
                end = path.size();
            v = vlox_tool::json_member(v, path.c_str() + i, end - i);
            i = end;
        }
    }
    return v;
}

// Every value of a document but the root, in document order.
void values_of(const json_value *v, std::vector<const json_value *> *out) {
    if (v->parent)
        out->push_back(v);
    if (v->kind == json_kind::object || v->kind == json_kind::array) {
        for (const json_value *e = v->first; e; e = e->next)
            values_of(e, out);
    }
}

// ---------------------------------------------------------------------------
// What the parse gives: its result, what it prints, the record's fields by
// the path of the JSON they are read from
// ---------------------------------------------------------------------------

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

// The lines the check prints for a message.
std::vector<std::string> check(const vlox_tool::row &r, const std::string &json) {
    document d = read_document(json);
    if (!d.doc)
        return {"(unreadable)"};
    char *buf = nullptr;
    size_t len = 0;
    std::FILE *out = open_memstream(&buf, &len);
    if (!out)
        return {"(open_memstream failed)"};
    int found = vlox_tool::check_message(out, r, d.root());
    std::fclose(out);
    std::vector<std::string> lines;
    std::istringstream in(std::string(buf, len));
    std::free(buf);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(found, static_cast<int>(lines.size()));
    return lines;
}

// Lines of what the parse printed that hold `what`.
int printed_count(const std::string &printed, const std::string &what) {
    int n = 0;
    for (size_t at = printed.find(what); at != std::string::npos; at = printed.find(what, at + 1))
        n++;
    return n;
}

int finding_count(const std::vector<std::string> &lines, const std::string &what) {
    int n = 0;
    for (const std::string &l : lines)
        n += l.find(what) != std::string::npos ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------
// The agreement
// ---------------------------------------------------------------------------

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
    size_t at = line.find("not read here (the library reads ");
    if (at != std::string::npos) {
        std::string key = f.path.substr(f.path.find_last_of('/') + 1);
        size_t in = line.find(" in ", at);
        std::string where =
            in == std::string::npos ? "" : line.substr(in + 4, line.size() - 1 - (in + 4));
        f.read_at = join(where, key);
    }
    return f;
}

bool covers(const finding &f, const std::string &field) {
    return at_or_below(field, f.path) || (!f.read_at.empty() && at_or_below(field, f.read_at));
}

// What the check said of a mutated sample, against what the parse did.
// `changed` is the path of the change (and, for a move, `moved_to`); a value
// `left_out` takes the fields it held with it, which no finding needs to
// name (those of all the elements of its array, for an element: the ones
// after it move up); a field at the change that holds `sent`, the value
// sent there, holds what the change asks for.
void expect_agreement(const vlox_tool::row &r, const outcome &clean, const std::string &json,
                      const std::string &changed, const std::string &moved_to, bool left_out,
                      const std::vector<std::string> &lines, const std::string &sent = "") {
    outcome o = parse(r, json);
    // The parse's reports, without its dump.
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
    int warnings = printed_count(o.printed, "invalid data count.") +
                   printed_count(o.printed, "invalid member count.") +
                   printed_count(o.printed, "] BUG: totalNum ");
    EXPECT_EQ(finding_count(lines, "(the library warns "), warnings) << context;
    EXPECT_EQ(finding_count(lines, "the library reports an error and goes on"),
              printed_count(o.printed, "] Error\n"))
        << context;

    std::vector<finding> findings;
    for (const std::string &l : lines)
        findings.push_back(finding_of(l));
    // The fields that the change altered, and those it left without value.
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
            (path == changed && !sent.empty() && now->second.value == sent))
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
        bool about_it = false;
        for (const std::string &path : altered)
            about_it |= covers(f, path);
        // At the change (or over it, or below it): then a field that the
        // library reads is there, which the change cannot alter when it
        // held the value of nothing read already.
        for (const std::string &place : {f.path, f.read_at}) {
            for (const std::string &at : {changed, moved_to}) {
                if (place.empty() != f.path.empty() || at.empty() ||
                    !(at_or_below(at, place) || at_or_below(place, at)))
                    continue;
                for (const auto &[path, before] : clean.fields)
                    about_it |= at_or_below(path, place) && before.absent;
            }
        }
        EXPECT_TRUE(about_it) << "the finding '" << lines[i] << "' is not about the change\n"
                              << context;
    }
}

std::string sample_of(const vlox_tool::row &r) {
    return vtest::read_file(std::string(VLOXMSG_EXAMPLES_DIR) + "/" + std::to_string(r.type) + "_" +
                            r.name + ".json");
}

// Runs `mutate` for every value of every sample: it gives the mutation of
// the value, or none (a null target).
void for_every_value(
    const std::function<mutation(const json_value *, const json_value *root)> &mutate) {
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        document d = read_document(sample_of(r));
        ASSERT_TRUE(d.doc) << r.type;
        outcome clean = parse(r, d.text);
        ASSERT_EQ(clean.rc, VLOX_OK) << r.type;
        std::vector<const json_value *> values;
        values_of(d.root(), &values);
        for (const json_value *v : values) {
            mutation m = mutate(v, d.root());
            if (!m.target)
                continue;
            std::string json = written(d.root(), m);
            std::string moved_to =
                m.into ? join(path_of(m.into), std::string(v->key, v->key_len)) : std::string();
            expect_agreement(r, clean, json, path_of(v), moved_to, m.remove, check(r, json));
        }
    }
}

TEST(Contract, EverySampleReadsAsWrittenAndHasNoFindings) {
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        std::string text = sample_of(r);
        ASSERT_FALSE(text.empty()) << r.type;
        document d = read_document(text);
        ASSERT_TRUE(d.doc) << r.type;
        // Written back from the tool's reader, the sample gives the record
        // of the file: what the mutations start from is the sample.
        outcome file = parse(r, text);
        outcome rewritten = parse(r, written(d.root()));
        EXPECT_EQ(file.rc, VLOX_OK) << r.type;
        EXPECT_EQ(rewritten.printed, file.printed) << r.type;
        EXPECT_EQ(check(r, text), std::vector<std::string>()) << r.type << " " << r.name;
    }
}

// A string as the number 7, a number as the string "7", an object as an
// empty array, an array as an empty object, true, false and null as "7".
TEST(Contract, EveryValueOfEverySampleInAnotherKind) {
    for_every_value([](const json_value *v, const json_value *) {
        mutation m;
        m.target = v;
        switch (v->kind) {
        case json_kind::string:
            m.replacement = "7";
            break;
        case json_kind::object:
            m.replacement = "[]";
            break;
        case json_kind::array:
            m.replacement = "{}";
            break;
        default:
            m.replacement = "\"7\"";
            break;
        }
        return m;
    });
}

TEST(Contract, EveryMemberAndElementOfEverySampleLeftOut) {
    for_every_value([](const json_value *v, const json_value *) {
        mutation m;
        m.target = v;
        m.remove = true;
        return m;
    });
}

// Strings as "999", numbers as 999: announced counts, and the values that
// the conditions of the messages test.
TEST(Contract, EveryValueOfEverySampleChanged) {
    for_every_value([](const json_value *v, const json_value *) {
        mutation m;
        if (v->kind == json_kind::string)
            m.replacement = "\"999\"";
        else if (v->kind == json_kind::number)
            m.replacement = "999";
        else
            return m;
        m.target = v;
        return m;
    });
}

// Every member below the top level, to the top level (unless it has a
// member of that key).
TEST(Contract, EveryMemberOfEverySampleMovedToTheTopLevel) {
    for_every_value([](const json_value *v, const json_value *root) {
        mutation m;
        if (v->parent == root || v->parent->kind != json_kind::object ||
            vlox_tool::json_member(root, v->key, v->key_len))
            return m;
        m.target = v;
        m.into = root;
        return m;
    });
}

// ---------------------------------------------------------------------------
// The table of cases
// ---------------------------------------------------------------------------

std::string text_of(const json_value *v) {
    return v && v->kind == json_kind::string ? std::string(v->text, v->len) : std::string();
}

// tests/contract_cases.json: each case names a type, one change of its
// sample ("set" a path "to" a value, "remove" a path, or "move" a path to
// "to_path") and the lines the check prints ("check"); "schema" is for the
// schema test (tests/test_schema.py).
TEST(Contract, TableOfMutatedSamples) {
    document cases = read_document(vtest::read_file(VLOXMSG_CONTRACT_CASES));
    ASSERT_TRUE(cases.doc);
    ASSERT_EQ(cases.root()->kind, json_kind::array);
    int n = 0;
    for (const json_value *c = cases.root()->first; c; c = c->next, n++) {
        const json_value *type = vlox_tool::json_member(c, "type", 4);
        bool plain;
        const vlox_tool::row *r =
            type ? vlox_tool::find_row(
                       static_cast<int32_t>(vlox_tool::number_value(type->text, type->len, &plain)))
                 : nullptr;
        ASSERT_TRUE(r) << "case " << n;
        document d = read_document(sample_of(*r));
        ASSERT_TRUE(d.doc);
        mutation m;
        std::string changed, moved_to;
        if (const json_value *set = vlox_tool::json_member(c, "set", 3)) {
            changed = text_of(set);
            m.target = at_path(d.root(), changed);
            m.replacement = written(vlox_tool::json_member(c, "to", 2));
        } else if (const json_value *remove = vlox_tool::json_member(c, "remove", 6)) {
            changed = text_of(remove);
            m.target = at_path(d.root(), changed);
            m.remove = true;
        } else if (const json_value *move = vlox_tool::json_member(c, "move", 4)) {
            changed = text_of(move);
            moved_to = text_of(vlox_tool::json_member(c, "to_path", 7));
            m.target = at_path(d.root(), changed);
            size_t slash = moved_to.find_last_of('/');
            m.into = at_path(d.root(), slash == std::string::npos ? "" : moved_to.substr(0, slash));
            m.key = slash == std::string::npos ? moved_to : moved_to.substr(slash + 1);
            ASSERT_TRUE(m.into) << "case " << n;
        }
        ASSERT_TRUE(m.target) << "case " << n << ": no value at " << changed;
        std::string json = written(d.root(), m);
        std::vector<std::string> want;
        const json_value *lines = vlox_tool::json_member(c, "check", 5);
        ASSERT_TRUE(lines && lines->kind == json_kind::array) << "case " << n;
        for (const json_value *l = lines->first; l; l = l->next)
            want.push_back(text_of(l));
        std::vector<std::string> got = check(*r, json);
        EXPECT_EQ(got, want) << "case " << n << ": " << r->type << " " << changed;
        // What a field holds when it reads the value that a case sets.
        std::string sent;
        if (const json_value *to = vlox_tool::json_member(c, "to", 2)) {
            if (to->kind == json_kind::number)
                sent = std::to_string(vlox_tool::number_value(to->text, to->len, &plain));
            else if (to->kind == json_kind::string)
                sent = text_of(to);
        }
        expect_agreement(*r, parse(*r, d.text), json, changed, moved_to, m.remove, got, sent);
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
        EXPECT_EQ(vlox_tool::number_value(v->text, v->len, &plain), n->u.num) << where;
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

// Every text of the conformance corpus, the golden cases and the samples
// that the library takes for JSON.
TEST(Contract, ReaderReadsWhatTheLibraryReads) {
    int read = 0;
    for (const char *dir : {VLOXMSG_CONFORMANCE_DIR, VLOXMSG_CASES_DIR, VLOXMSG_EXAMPLES_DIR}) {
        for (const std::string &path : vtest::list_files(dir, ".json")) {
            std::string text = vtest::read_file(path);
            vlox::tree *t = nullptr;
            if (vlox::tree_parse(text.c_str(), std::strlen(text.c_str()), &t) !=
                vlox::tree_status::ok) {
                vlox::tree_free(t);
                continue;
            }
            char error[200] = "";
            vlox_tool::json_doc *doc = vlox_tool::json_read(text.c_str(), error, sizeof error);
            EXPECT_TRUE(doc) << path << ": " << error;
            if (doc)
                expect_same(vlox_tool::json_root(doc), vlox::tree_root(t), path);
            vlox_tool::json_free(doc);
            vlox::tree_free(t);
            read++;
        }
    }
    EXPECT_GT(read, 100);
}

} // namespace
