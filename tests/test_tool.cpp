// The vloxmsg tool's view of the library: its rows are the dispatch table's
// rows with the very descriptions the library parses by, and its printer
// renders every kind of description entry.
#include "describe.h"
#include "record_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A record with one field of every kind the printer knows, the element of
// its array and the record embedded in it.
struct fixture_elem {
    char *name;
    char *self;
};
struct fixture_embedded {
    int32_t id;
};
struct fixture {
    char *header_text; // read from the top level by its own rule
    char *title;
    char *amount;
    int32_t size;
    fixture_embedded inner;
    char *place; // from the member object "where"
    int32_t elems_count;
    fixture_elem *elems;
    int32_t ones_count; // one element, sent as its object
    fixture_elem *ones;
};

} // namespace

template <>
struct vlox::desc_of<fixture_elem> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT_KEY(fixture_elem, name, "n"),
        VLOX_SELF_TEXT(fixture_elem, self),
    };
    static constexpr record_desc value = make_record<fixture_elem>(fields);
};

template <>
struct vlox::desc_of<fixture_embedded> {
    static constexpr field_desc fields[] = {VLOX_INT(fixture_embedded, id)};
    static constexpr record_desc value = make_record<fixture_embedded>(fields);
};

namespace {

constexpr vlox::field_desc header_fields[] = {VLOX_TEXT(fixture, header_text)};
constexpr vlox::record_desc header_part = vlox::make_record<fixture>(header_fields);
constexpr vlox::field_desc where_fields[] = {VLOX_TEXT(fixture, place)};
constexpr vlox::record_desc where_part = vlox::make_record<fixture>(where_fields);
constexpr vlox::field_rule one_if_size_3 =
    vlox::read_only_if(vlox::fails_without, vlox::read_test::equals, offsetof(fixture, size), 3);
constexpr vlox::field_desc fixture_fields[] = {
    vlox::field_desc{{}, vlox::field_kind::record, 0, 0, &header_part},
    VLOX_TEXT(fixture, title),
    VLOX_NUMBER_TEXT(fixture, amount),
    VLOX_INT(fixture, size),
    VLOX_RECORD(fixture, inner),
    VLOX_OBJECT(fixture, "where", where_part),
    VLOX_RULED(VLOX_ARRAY(fixture, elems_count, elems), vlox::required_list),
    VLOX_ARRAY_INSTEAD(fixture, elems_count, elems, "items"),
    VLOX_RULED(
        VLOX_ARRAY_AS_OBJECT(fixture, ones_count, ones, "one", vlox::desc_of<fixture_elem>::value),
        one_if_size_3),
};
constexpr vlox::record_desc fixture_desc = vlox::make_record<fixture>(fixture_fields);

// What describe_fields prints for `d`.
std::string described(const vlox::record_desc &d) {
    char *buf = nullptr;
    size_t len = 0;
    std::FILE *out = open_memstream(&buf, &len);
    if (!out)
        return "(open_memstream failed)";
    vlox_tool::describe_fields(out, d);
    std::fclose(out);
    std::string s(buf, len);
    std::free(buf);
    return s;
}

TEST(ToolRows, AreTheRowsOfTheDispatchTable) {
    ASSERT_EQ(vlox_tool::row_cnt, callback_cnt);
    for (int32_t i = 0; i < callback_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        EXPECT_EQ(r.type, callbacks[i].type) << "row " << i;
        EXPECT_STREQ(r.name, callbacks[i].name) << "row " << i;
        EXPECT_STREQ(r.family, callbacks[i].family->name) << "row " << i;
        // The same object: the tool prints what the parse walks.
        EXPECT_EQ(r.desc, callbacks[i].desc) << "row " << i << " (" << r.name << ")";
        EXPECT_EQ(vlox_tool::find_row(r.type), &r);
    }
    EXPECT_EQ(vlox_tool::find_row(0), nullptr);
}

// The README's table of message types lists the rows, in their order.
TEST(ToolRows, ReadmeTableListsEveryRow) {
    std::ifstream in(VLOXMSG_README);
    ASSERT_TRUE(in.good()) << VLOXMSG_README;
    const std::regex row(R"(^\| ([0-9]+) \| `(\w+)` \| )");
    std::vector<std::string> listed, rows;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            listed.push_back(m[1].str() + " " + m[2].str());
    }
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++)
        rows.push_back(std::to_string(vlox_tool::rows[i].type) + " " + vlox_tool::rows[i].name);
    EXPECT_EQ(listed, rows);
}

TEST(ToolDescribe, EveryKindKeyAndNesting) {
    EXPECT_EQ(described(fixture_desc), "(no key)       object\n"
                                       "  header_text  text\n"
                                       "title          text\n"
                                       "amount         number text\n"
                                       "size           integer\n"
                                       "inner          object\n"
                                       "  id           integer\n"
                                       "where          object\n"
                                       "  place        text\n"
                                       "elems          array, required\n"
                                       "  n            text\n"
                                       "  (element)    text\n"
                                       "items          array, in place of elems\n"
                                       "  n            text\n"
                                       "  (element)    text\n"
                                       "one            object, read only when size is 3, "
                                       "required\n"
                                       "  n            text\n"
                                       "  (element)    text\n");
}

// A message built from what --describe prints for a type: one line of the
// print, parsed back, with the lines one level deeper below it.
struct shape {
    std::string key;  // "(no key)": the fields below are the holder's own
    std::string kind; // text, number text, integer, object or array
    bool instead;     // "in place of" a key before it: sent, but not read
    std::vector<shape> below;
};

// The lines of a print: each is its indent (two blanks a level), its key,
// two or more blanks, its kind and what follows the kind after a comma.
bool parse_print(const std::string &print, std::vector<shape> *top, std::string *error) {
    std::vector<std::vector<shape> *> levels{top};
    std::istringstream in(print);
    std::string line;
    std::getline(in, line); // the header line "TYPE NAME (FAMILY)"
    while (std::getline(in, line)) {
        size_t indent = line.find_first_not_of(' ');
        size_t gap = line.find("  ", indent);
        size_t kind_at = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (indent == std::string::npos || indent % 2 != 0 || kind_at == std::string::npos ||
            indent / 2 >= levels.size()) {
            *error = "line not understood: '" + line + "'";
            return false;
        }
        levels.resize(indent / 2 + 1);
        std::string rest = line.substr(kind_at);
        shape s{line.substr(indent, gap - indent),
                rest.substr(0, rest.find(',')),
                rest.find(", in place of ") != std::string::npos,
                {}};
        levels.back()->push_back(s);
        levels.push_back(&levels.back()->back().below);
    }
    return true;
}

// Writes the JSON value of a shape whose path in the message is `path`:
// every text its own path (which tells where it was read from), every number
// `n`; an object with its fields, an array of one element with its fields
// (and, for an element that may be a string, a second element that is).
// The paths of the texts that the library reads go to `texts`.
void write_fields(const std::vector<shape> &fields, const std::string &path, int n, bool read,
                  std::string *out, std::set<std::string> *texts);

void write_value(const shape &s, const std::string &path, int n, bool read, std::string *out,
                 std::set<std::string> *texts) {
    if (s.kind == "text") {
        *out += "\"" + path + "\"";
        if (read)
            texts->insert(path);
    } else if (s.kind == "number text" || s.kind == "integer") {
        *out += std::to_string(n);
    } else if (s.kind == "object") {
        *out += "{";
        write_fields(s.below, path, n, read, out, texts);
        *out += "}";
    } else if (s.kind == "array") {
        *out += "[{";
        write_fields(s.below, path, n, read, out, texts);
        *out += "}";
        for (const shape &e : s.below) {
            if (e.key == "(element)") {
                *out += ",\"" + path + "/(element)\"";
                if (read)
                    texts->insert(path + "/(element)");
            }
        }
        *out += "]";
    } else {
        *out += "\"unknown kind " + s.kind + "\"";
    }
}

void write_fields(const std::vector<shape> &fields, const std::string &path, int n, bool read,
                  std::string *out, std::set<std::string> *texts) {
    bool first = out->back() == '{';
    for (const shape &f : fields) {
        if (f.key == "(element)")
            continue;
        if (f.key == "(no key)") {
            write_fields(f.below, path, n, read, out, texts);
            first = out->back() == '{';
            continue;
        }
        if (!first)
            *out += ",";
        first = false;
        std::string at = path.empty() ? f.key : path + "/" + f.key;
        *out += "\"" + f.key + "\":";
        write_value(f, at, n, read && !f.instead, out, texts);
    }
}

// Every text that a record holds.
void texts_of(const vlox::record_desc &d, const void *rec, std::set<std::string> *out) {
    vtest::for_each_text(rec, d, [&](const char *t, const vlox::field_desc &, const std::string &) {
        out->insert(t);
    });
}

// For every type, a message with every path that --describe shows: the
// library parses it, and each text lands in the record. Its numbers are sent
// as 0 and as 1, since some of them select a rule (a player event with
// resCode 0 carries its content, an album browse page of total_page 0 no
// tracks); each text must land in one of the two.
TEST(ToolDescribe, EveryTypeParsesAMessageOfItsDescription) {
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        char *buf = nullptr;
        size_t len = 0;
        std::FILE *out = open_memstream(&buf, &len);
        ASSERT_NE(out, nullptr);
        vlox_tool::describe_row(out, r);
        std::fclose(out);
        std::string print(buf, len);
        std::free(buf);

        std::vector<shape> top;
        std::string error;
        ASSERT_TRUE(parse_print(print, &top, &error)) << r.type << ": " << error;
        std::set<std::string> sent, landed;
        for (int n : {0, 1}) {
            std::string json = "{";
            write_fields(top, "", n, true, &json, &sent);
            json += "}";
            vlox_json_msg *msg = nullptr;
            testing::internal::CaptureStdout();
            int32_t rc = vlox_parse_json_msg(json.c_str(), &msg, r.type);
            std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_EQ(rc, VLOX_OK) << r.type << " " << r.name << ", numbers " << n << "\n"
                                   << print << json << "\n"
                                   << printed;
            if (rc == VLOX_OK)
                texts_of(*r.desc, msg, &landed);
            vlox_delete_json_msg(msg);
        }
        EXPECT_FALSE(sent.empty()) << r.type;
        for (const std::string &path : sent)
            EXPECT_EQ(landed.count(path), 1u)
                << r.type << " " << r.name << ": " << path << " is not read\n"
                << print;
    }
}

} // namespace
