// The vloxmsg tool's view of the library: its rows are the dispatch table's
// rows with the very descriptions the library parses by, and its printer
// renders every kind of description entry.
#include "describe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
constexpr vlox::field_desc fixture_fields[] = {
    vlox::field_desc{{}, vlox::field_kind::record, true, 0, 0, &header_part},
    VLOX_TEXT(fixture, title),
    VLOX_NUMBER_TEXT(fixture, amount),
    VLOX_INT(fixture, size),
    VLOX_RECORD(fixture, inner),
    VLOX_OBJECT(fixture, "where", where_part),
    VLOX_ARRAY_MANUAL(fixture, elems_count, elems),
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
        EXPECT_STREQ(r.family, callbacks[i].family) << "row " << i;
        // The same object: the tool prints what the parse walks.
        EXPECT_EQ(r.desc, callbacks[i].desc) << "row " << i << " (" << r.name << ")";
        EXPECT_EQ(vlox_tool::find_row(r.type), &r);
    }
    EXPECT_EQ(vlox_tool::find_row(0), nullptr);
}

TEST(ToolDescribe, EveryKindKeyAndNesting) {
    EXPECT_EQ(described(fixture_desc), "(no key)       object, own rule\n"
                                       "  header_text  text\n"
                                       "title          text\n"
                                       "amount         number text\n"
                                       "size           integer\n"
                                       "inner          object\n"
                                       "  id           integer\n"
                                       "where          object\n"
                                       "  place        text\n"
                                       "elems          array, own rule\n"
                                       "  n            text\n"
                                       "  (element)    text\n");
}

} // namespace
