// The frame's entry points, the document tree and the field helpers.
#include "json_write.h"
#include "record_texts.h"
#include "support.h"
#include "table_row.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Parses `json` into a tree for the helper tests; frees it on destruction.
// The tree points into the text, so the text is kept alongside.
struct parsed {
    std::string text;
    // Stays null if tree_parse hands back no tree, which the failure message below checks before
    // it asks for the error text.
    vlox::tree *t = nullptr;
    // Uses EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. A failed parse is recorded and the object is still built, so the test goes on
    // with whatever tree_root gives.
    explicit parsed(std::string json) : text(std::move(json)) {
        EXPECT_EQ(vlox::tree_parse(text.data(), text.size(), &t), vlox::tree_status::ok)
            << (t ? vlox::tree_error(t) : "no tree");
    }
    ~parsed() { vlox::tree_free(t); }
    const vlox::node *root() const { return vlox::tree_root(t); }
};

// An address that is compared but never dereferenced. Tests put it in the output pointer before a
// call that must fail; any write to that pointer, even of null, then shows up as a difference.
vlox_json_msg *const sentinel = reinterpret_cast<vlox_json_msg *>(0x1234);

TEST(Frame, InvalidParams) {
    // 6001 is a type the frame accepts elsewhere and 0 is one it does not know, yet both must give
    // -4: the parameter check comes before the type lookup.
    for (int type : {6001, 0, -5}) {
        vlox_json_msg *msg = sentinel;
        testing::internal::CaptureStdout();
        EXPECT_EQ(vlox_parse_json_msg(nullptr, &msg, type), -4);
        EXPECT_EQ(vlox_parse_json_msg("{}", nullptr, type), -4);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "[vlox_parse_json_msg] BUG, invalid params\n"
                  "[vlox_parse_json_msg] BUG, invalid params\n");
        EXPECT_EQ(msg, sentinel);
    }
}

// The length of a call's text: every length to 100 at every alignment of
// 32, with more bytes after the NUL; and texts whose NUL is the last byte
// before an unreadable page, alone and as whole calls of every sample, which
// must print what the same text prints anywhere else.
TEST(Frame, TheTextEndsAtItsNul) {
    std::vector<char> buf(160, 'a');
    for (size_t at = 0; at < 32; at++) {
        for (size_t n = 0; n <= 100; n++) {
            buf[at + n] = '\0';
            EXPECT_EQ(vlox::text_length(&buf[at]), n) << at << " " << n;
            buf[at + n] = 'a';
        }
    }
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const std::vector<std::string> paths = vtest::list_files(VLOXMSG_EXAMPLES_DIR, ".json");
    size_t longest = 0;
    for (const std::string &path : paths)
        longest = std::max(longest, vtest::read_file(path).size());
    const size_t room = (longest / page + 1) * page;
    void *map =
        mmap(nullptr, room + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char *const guard = static_cast<char *>(map) + room;
    ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
    auto at_the_end = [&](const std::string &text) {
        char *p = guard - text.size() - 1;
        std::memcpy(p, text.c_str(), text.size() + 1);
        return p;
    };
    for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{100}})
        EXPECT_EQ(vlox::text_length(at_the_end(std::string(n, 'b'))), n);
    for (const std::string &path : paths) {
        const std::string text = vtest::read_file(path);
        const int type = vtest::type_of_file(path);
        const std::string expected = vtest::run_case(text, type);
        EXPECT_EQ(vtest::run_case(at_the_end(text), type), expected) << path;
    }
    munmap(map, room + page);
}

TEST(Frame, UnknownTypePrintsNothing) {
    static_assert(!vtest::is_registered(0) && !vtest::is_registered(-1));
    for (int type : {0, -1, vtest::unknown_type()}) {
        vlox_json_msg *msg = sentinel;
        testing::internal::CaptureStdout();
        EXPECT_EQ(vlox_parse_json_msg("{\"Result\":[]}", &msg, type), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(msg, sentinel);
    }
}

TEST(Frame, InvalidJsonGivesParseErrorEvenForUnknownType) {
    const char *texts[] = {
        "",
        " \n\t ",
        "/* only a comment */",
        "// line comment\n",
        "{\"Result\":[",
        "{} {}",
        "{\"a\":1,}",
        "[1,2,]",
        "{'a':1}",
        "/* open",
        "nul",
        "{\"a\"}",
        "\"\\x\"",
    };
    for (const char *text : texts) {
        for (int type : {6001, vtest::unknown_type()}) {
            vlox_json_msg *msg = sentinel;
            testing::internal::CaptureStdout();
            EXPECT_EQ(vlox_parse_json_msg(text, &msg, type), -3) << text;
            std::string out = testing::internal::GetCapturedStdout();
            // Two blanks between the colon and the parser's verbose error.
            EXPECT_TRUE(
                out.rfind("[vlox_parse_json_msg] yajl parse error:  parse error: ", 0) == 0 ||
                out.rfind("[vlox_parse_json_msg] yajl parse error:  lexical error: ", 0) == 0)
                << out;
            EXPECT_NE(out.find("(right here) ------^\n\n"), std::string::npos) << out;
            EXPECT_EQ(msg, sentinel);
        }
    }
}

// A tree comes back on a syntax error too: it has no root and exists to carry the error text. The
// caller therefore has to free it after a failure just as after a success.
TEST(Frame, SyntaxErrorLeavesOnlyTheErrorText) {
    vlox::tree *t = nullptr;
    ASSERT_EQ(vlox::tree_parse("[1]", 3, &t), vlox::tree_status::ok);
    EXPECT_EQ(vlox::tree_error(t), "");
    vlox::tree_free(t);
    // Cleared so that the non-null check below proves the second call set the pointer, not the
    // first.
    t = nullptr;
    ASSERT_EQ(vlox::tree_parse("[1,", 3, &t), vlox::tree_status::syntax);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(vlox::tree_root(t), nullptr);
    EXPECT_EQ(std::string(vlox::tree_error(t)).rfind("parse error: premature EOF\n", 0), 0u)
        << vlox::tree_error(t);
    vlox::tree_free(t);
}

TEST(Frame, CommentsAndInvalidUtf8Parse) {
    // A hex escape takes in every hex digit that follows, so the blank after \xfe is needed:
    // without it the b, a and d of "bad" would be read as part of the escape.
    const std::string text = "/* block */ {\"sumnumber\": \"\xff\xfe bad\", // line\n"
                             "\"result\": [] /* trailing */ }\n// end";
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    ASSERT_EQ(vlox_parse_json_msg(text.c_str(), &msg, 6002), 0);
    std::string out = testing::internal::GetCapturedStdout();
    // The invalid bytes come out unchanged, and the empty result array adds no line between the
    // first and the last.
    EXPECT_EQ(out, "===== dump_weather_info =====\n"
                   "sumnumber \xff\xfe bad\n"
                   "===== end =====\n");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->msg_type, 6002);
    EXPECT_STREQ(msg->payload.weather_info.sumnumber, "\xff\xfe bad");
    EXPECT_EQ(vlox_delete_json_msg(msg), 0);
}

TEST(Frame, TextEndsAtFirstNul) {
    // The call takes no length, so it reads up to the first NUL. If the bytes after it were read
    // as well, they would be content after the value, which gives -3 like "{} {}" above.
    const char text[] = "{\"Result\":[]}\0 garbage";
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(vlox_parse_json_msg(text, &msg, 6001), 0);
    // The text is dropped, but the call is still needed: it ends the capture, and gtest allows
    // only one at a time.
    testing::internal::GetCapturedStdout();
    vlox_delete_json_msg(msg);
}

TEST(Frame, DeleteNull) {
    EXPECT_EQ(vlox_delete_json_msg(nullptr), 0);
}

TEST(Frame, DispatchTableRowsAreUnique) {
    // An empty table would let the loop below pass without checking a row, so the test stops here
    // in that case.
    ASSERT_GT(callback_cnt, 0);
    for (int32_t i = 0; i < callback_cnt; i++) {
        EXPECT_NE(callbacks[i].parse, nullptr);
        EXPECT_NE(callbacks[i].free, nullptr);
        EXPECT_NE(callbacks[i].dump, nullptr);
        // Starting at i + 1 compares each pair of rows once and no row with itself.
        for (int32_t j = i + 1; j < callback_cnt; j++)
            EXPECT_NE(callbacks[i].type, callbacks[j].type) << callbacks[i].name;
    }
}

// The frame finds a row for exactly the types that a search of the table
// from its first row finds: every type number from -2 to 10000 and both
// ends of the range, released from an empty envelope. (Which row it finds
// the golden examples show: every sample prints its own type's dump.)
TEST(Frame, ARowForExactlyTheTypesOfTheTable) {
    std::vector<int32_t> types{INT32_MIN, INT32_MAX};
    for (int32_t t = -2; t <= 10000; t++)
        types.push_back(t);
    int32_t found = 0;
    for (int32_t t : types) {
        const bool listed = vtest::table_row(t) != nullptr;
        vlox_json_msg m{};
        m.msg_type = t;
        const int32_t rc = vlox_clear_msg(&m);
        EXPECT_EQ(rc, listed ? VLOX_OK : VLOX_ERR_NO_TYPE) << t;
        found += rc == VLOX_OK ? 1 : 0;
    }
    EXPECT_EQ(found, callback_cnt);
}

// Every description reachable from the dispatch table, each once.
void collect_descriptions(const vlox::record_desc *d, std::vector<const vlox::record_desc *> *out) {
    // A description may be reached from several records. Stopping at one already listed keeps it
    // single and also ends the recursion should a description lead back to itself.
    if (std::find(out->begin(), out->end(), d) != out->end())
        return;
    // Listed before its fields are followed; the check above relies on this order to stop a cycle.
    // d must not be null, since its fields are read next.
    out->push_back(d);
    for (uint32_t i = 0; i < d->n_fields; i++) {
        if (d->fields[i].sub)
            collect_descriptions(d->fields[i].sub, out);
    }
}

// A record's fields are matched to the members of its object in one pass,
// each member to one field: no two fields of a description may read the
// same key.
TEST(Descriptions, NoTwoFieldsReadOneKey) {
    std::vector<const vlox::record_desc *> all;
    for (int32_t i = 0; i < callback_cnt; i++)
        collect_descriptions(callbacks[i].desc, &all);
    ASSERT_FALSE(all.empty());
    for (const vlox::record_desc *d : all) {
        std::set<std::string_view> keys;
        for (uint32_t i = 0; i < d->n_fields; i++) {
            const vlox::field_desc &f = d->fields[i];
            if (f.key.empty())
                continue;
            EXPECT_TRUE(keys.insert(f.key).second) << "key read twice: " << f.key;
        }
    }
}

// The field a rule refers to, found when the library is built: an announced
// array of the same record or of a member object's fields; a condition's
// field in the same object, an integer filled before the field it
// conditions (the walk tests the record's value) or the member tested for
// being an array.
TEST(Descriptions, RulesReferToFieldsTheyCanSee) {
    std::vector<const vlox::record_desc *> all;
    for (int32_t i = 0; i < callback_cnt; i++)
        collect_descriptions(callbacks[i].desc, &all);
    int announced = 0, conditions = 0;
    for (const vlox::record_desc *d : all) {
        for (uint32_t i = 0; i < d->n_fields; i++) {
            const vlox::field_desc &f = d->fields[i];
            const vlox::field_ref ref = d->refs[i];
            EXPECT_EQ(f.ruled, f.rule != nullptr) << f.key;
            if (!f.rule || (!f.rule->announces && f.rule->read_if == vlox::read_test::always)) {
                EXPECT_EQ(ref.at, vlox::no_field) << f.key;
                continue;
            }
            ASSERT_NE(ref.at, vlox::no_field) << f.key;
            const bool same_object = ref.in == vlox::no_field || d->fields[ref.in].key.empty();
            const vlox::field_desc &target = ref.in == vlox::no_field
                                                 ? d->fields[ref.at]
                                                 : d->fields[ref.in].sub->fields[ref.at];
            const uint32_t target_off =
                (ref.in == vlox::no_field ? 0 : d->fields[ref.in].offset) + target.offset;
            if (f.rule->announces) {
                announced++;
                EXPECT_EQ(target.kind, vlox::field_kind::array) << f.key;
                EXPECT_EQ(target_off, f.rule->array_off) << f.key;
                EXPECT_TRUE(f.kind == vlox::field_kind::text || f.kind == vlox::field_kind::integer)
                    << f.key;
                continue;
            }
            conditions++;
            EXPECT_TRUE(same_object) << f.key;
            EXPECT_EQ(target_off, f.rule->if_off) << f.key;
            if (f.rule->read_if == vlox::read_test::is_array) {
                EXPECT_EQ(target.kind, vlox::field_kind::array) << f.key;
                continue;
            }
            EXPECT_EQ(target.kind, vlox::field_kind::integer) << f.key;
            // Filled before: the tested field, or the record it stands in,
            // comes first.
            EXPECT_LT(ref.in == vlox::no_field ? ref.at : ref.in, i)
                << f.key << " is tested before its condition's field is read";
        }
    }
    EXPECT_GT(announced, 0);
    EXPECT_GT(conditions, 0);
}

// Out-of-range integers are held at the nearest int64_t limit. A fraction or exponent is not
// rounded but gives the limit of its sign: "1.5" gives INT64_MAX and "-0.5" gives INT64_MIN,
// though both numbers are small.
TEST(Tree, NumberValue) {
    struct {
        const char *text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"-42", -42},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775807", -INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
        {"99999999999999999999999", INT64_MAX},
        {"1.5", INT64_MAX},
        {"2e3", INT64_MAX},
        {"1E2", INT64_MAX},
        {"-1.5", INT64_MIN},
        {"-0.5", INT64_MIN},
        {"+7", 7},
        {"-+7", -7},
        {"4294967297", 4294967297},
        // Nine, ten, eighteen and nineteen digits: where the reading changes
        // its method; a fraction in either part.
        {"123456789", 123456789},
        {"1234567890", 1234567890},
        {"-987654321098765432", -987654321098765432},
        {"999999999999999999", 999999999999999999},
        {"1000000000000000000", 1000000000000000000},
        {"123456789.5", INT64_MAX},
        {"1.23456789", INT64_MAX},
        {"-12345678901234567.5", INT64_MIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vlox::number_value(c.text, strlen(c.text)), c.value) << c.text;
}

// The tree's memory: pieces of every size modulo the wide alignment, a few
// larger than a block, nodes' and the parser's pieces mixed. Each must have
// its alignment and keep its bytes until the arena is released.
TEST(Tree, ArenaPiecesAreAlignedAndApart) {
    vlox::arena mem;
    ASSERT_NE(mem.start(sizeof(void *)), nullptr);
    struct piece {
        unsigned char *at;
        size_t n;
        unsigned char mark;
    };
    std::vector<piece> pieces;
    for (size_t i = 0; i < 600; i++) {
        const size_t n = (i * 37) % 97 + 1 + (i % 97 == 0 ? vlox::small_request : 0);
        const bool wide = i % 3 == 0;
        void *p = wide ? mem.alloc_wide(n) : mem.alloc(n);
        ASSERT_NE(p, nullptr);
        const size_t alignment = wide ? alignof(uint64_t) : alignof(void *);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << i << " of " << n << " bytes";
        const auto mark = static_cast<unsigned char>(i);
        std::memset(p, mark, n);
        pieces.push_back({static_cast<unsigned char *>(p), n, mark});
    }
    for (const piece &p : pieces) {
        for (size_t k = 0; k < p.n; k++)
            ASSERT_EQ(p.at[k], p.mark) << "a piece of " << p.n << " bytes was overwritten";
    }
    mem.release();
}

// Code that recursed once per nesting level, in parsing, walking or freeing, would exhaust the
// stack at a million levels.
TEST(Tree, DeepNestingIsNotACrash) {
    const size_t depth = 1000000;
    std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    // Each level adds the five characters {"a": here and one closing brace later, so the object
    // text is 6,000,001 characters long with its single 1.
    for (size_t i = 0; i < depth; i++)
        objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    for (const std::string *text : {&arrays, &objects}) {
        vlox_json_msg *msg = sentinel;
        testing::internal::CaptureStdout();
        // Both texts are balanced and so valid JSON. The -3 comes from the parser for type 6001,
        // as its message shows, and not from the JSON parser.
        EXPECT_EQ(vlox_parse_json_msg(text->c_str(), &msg, 6001), -3);
        EXPECT_EQ(vtest::normalize_lines(testing::internal::GetCapturedStdout()),
                  "[parse_weather_city][N], data parse failed\n");
        EXPECT_EQ(msg, sentinel);
    }
    // Unbalanced: deep and unterminated.
    std::string open(depth, '[');
    vlox_json_msg *msg = sentinel;
    testing::internal::CaptureStdout();
    // Here the JSON itself is cut off with a million arrays still open, so the error path has to
    // release that state as well.
    EXPECT_EQ(vlox_parse_json_msg(open.c_str(), &msg, 6001), -3);
    testing::internal::GetCapturedStdout();
}

TEST(Helpers, AbsentValues) {
    // Missing, null, object, array and other-kind members all read as absent.
    parsed p(R"({"s":"x","n":7,"nul":null,"obj":{},"arr":[],"t":true,"digits":"12"})");
    for (const char *key : {"missing", "nul", "obj", "arr", "t", "n"}) {
        // Preset to a non-null value, so a null afterwards proves that the helper wrote the result
        // for an absent member.
        char *text = reinterpret_cast<char *>(1);
        yajl_tree_get_string_and_copy(p.root(), key, &text);
        EXPECT_EQ(text, nullptr) << key;
    }
    // The number helpers do not convert strings: "digits" holds "12" and still reads as 0. Their
    // text form gives an allocated "0" for an absent member, not null, so it is freed like any
    // other copy.
    for (const char *key : {"missing", "nul", "obj", "arr", "t", "s", "digits"}) {
        int32_t i = 99;
        yajl_tree_get_int(p.root(), key, &i);
        EXPECT_EQ(i, 0) << key;
        char *num = nullptr;
        yajl_tree_get_uint_and_copy(p.root(), key, &num);
        EXPECT_STREQ(num, "0") << key;
        vlox_free(num);
    }
    // Not an object: every key is absent.
    parsed arr(R"([{"s":"x"}])");
    char *text = reinterpret_cast<char *>(1);
    yajl_tree_get_string_and_copy(arr.root(), "s", &text);
    EXPECT_EQ(text, nullptr);
    yajl_tree_get_string_and_copy(nullptr, "s", &text);
    EXPECT_EQ(text, nullptr);
}

TEST(Helpers, NumberKinds) {
    parsed p(R"({"a":1.5,"b":-1.5,"c":4294967297,"d":2147483648,"e":12345678901,
                 "f":-0.5,"g":2e3,"h":-12,"i":9223372036854775807})");
    struct {
        const char *key;
        // The low 32 bits of the 64-bit value. 12345678901 less 2^32 twice leaves 3755744309,
        // which as a signed 32-bit number is -539222987. INT64_MAX ends in 32 one bits and gives
        // -1; INT64_MIN ends in zeros and gives 0.
        int32_t integer;
        // The full 64-bit value in decimal, with its sign, so nothing is cut to 32 bits here.
        const char *text;
    } cases[] = {
        {"a", -1, "9223372036854775807"}, {"b", 0, "-9223372036854775808"},
        {"c", 1, "4294967297"},           {"d", INT32_MIN, "2147483648"},
        {"e", -539222987, "12345678901"}, {"f", 0, "-9223372036854775808"},
        {"g", -1, "9223372036854775807"}, {"h", -12, "-12"},
        {"i", -1, "9223372036854775807"},
    };
    for (const auto &c : cases) {
        int32_t i = 0;
        yajl_tree_get_int(p.root(), c.key, &i);
        EXPECT_EQ(i, c.integer) << c.key;
        char *num = nullptr;
        yajl_tree_get_uint_and_copy(p.root(), c.key, &num);
        EXPECT_STREQ(num, c.text) << c.key;
        vlox_free(num);
    }
}

TEST(Helpers, Strings) {
    parsed p("{\"empty\":\"\",\"nul\":\"ab\\u0000cd\",\"esc\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\","
             "\"uni\":\"\\u4e2d\\ud83d\\ude00\",\"dup\":\"first\",\"dup\":\"second\","
             "\"raw\":\"\xe4\xb8\xad\xff\",\"k\\u0000x\":\"cut key\"}");
    struct {
        const char *key;
        const char *text;
    } cases[] = {
        {"empty", ""},
        {"nul", "ab"},
        {"esc", "\"\\/\b\f\n\r\t"},
        {"uni", "\xe4\xb8\xad\xf0\x9f\x98\x80"},
        {"dup", "first"},
        {"raw", "\xe4\xb8\xad\xff"},
        {"k", "cut key"},
    };
    for (const auto &c : cases) {
        char *text = nullptr;
        yajl_tree_get_string_and_copy(p.root(), c.key, &text);
        // Stops before the comparison if no copy was made. An empty JSON string counts as present
        // and must give an allocated "", unlike an absent member, which gives null.
        ASSERT_NE(text, nullptr) << c.key;
        EXPECT_STREQ(text, c.text) << c.key;
        vlox_free(text);
    }
}

TEST(Helpers, AllocAndCopy) {
    // Blocks of zero bytes are distinct and non-null whatever the C
    // library's malloc(0) gives (the allocation-failure harness runs every
    // call under a malloc that gives null for zero bytes).
    void *zero = __zalloc(0);
    void *other = __zalloc(0);
    EXPECT_NE(zero, nullptr);
    EXPECT_NE(other, nullptr);
    EXPECT_NE(zero, other);
    vlox_free(zero);
    vlox_free(other);
    // A negative size is refused with null, while zero bytes above still gives a block.
    EXPECT_EQ(__zalloc(-1), nullptr);
    auto *block = static_cast<unsigned char *>(__zalloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(block[i], 0);
    vlox_free(block);
    vlox_free(nullptr);

    char *field = reinterpret_cast<char *>(1);
    my_strcpy(&field, nullptr); // a null source leaves the field alone
    EXPECT_EQ(field, reinterpret_cast<char *>(1));
    // The field still holds the address 1 here, so my_strcpy must overwrite the old pointer
    // without freeing it.
    my_strcpy(&field, "copy");
    EXPECT_STREQ(field, "copy");
    vlox_free(field);

    // A block size that does not fit a 32-bit size is an allocation failure.
    EXPECT_EQ(vlox::alloc_block(0x40000000u, 8), nullptr);
    // 0x40000000 times 8 is 2^33, whose low 32 bits are 0; the square of 0xFFFFFFFF ends in 1. A
    // product cut to 32 bits would thus ask for 0 or 1 bytes and succeed with a far too small
    // block.
    EXPECT_EQ(vlox::alloc_block(0xFFFFFFFFu, 0xFFFFFFFFu), nullptr);
    // No elements is not a failure: the result is non-null, so callers can tell it from a failed
    // allocation.
    void *empty = vlox::alloc_block(0, 24);
    EXPECT_NE(empty, nullptr);
    vlox_free(empty);
}

TEST(Dump, WriterPrintsNullAndIntegers) {
    testing::internal::CaptureStdout();
    {
        // The inner block ends the writer's life before the captured output is read, so text it
        // still buffers must be out by then.
        vlox::dump_writer w(stdout);
        w.put_text(nullptr);
        w.put(" ");
        w.put_int(INT32_MIN);
        w.put(" ");
        w.put_int(0);
        w.put(" ");
        // INT64_MIN has no positive counterpart in int64_t, so digits cannot be made by simply
        // negating the value first.
        w.put_int(INT64_MIN);
        // More than the first buffer holds.
        for (int i = 0; i < 1000; i++)
            w.put("0123456789");
    }
    std::string out = testing::internal::GetCapturedStdout();
    // 6 characters for (null), 11, 1 and 20 for the three numbers and 3 blanks make 41. The 1000
    // pieces of 10 characters follow.
    EXPECT_EQ(out.substr(0, 41), "(null) -2147483648 0 -9223372036854775808");
    EXPECT_EQ(out.size(), 41u + 10000u);
}

// Integer and index lines print their values whole: values at both sides
// of every power of ten, both signs and both ends of the range print as
// std::to_string prints them, and so do the index lines of a list of 1001
// elements.
TEST(Dump, IntegersOfEveryLengthPrintWhole) {
    std::vector<int64_t> values{INT32_MIN, INT32_MAX};
    for (int64_t p = 1; p <= 1000000000; p *= 10) {
        for (int64_t v : {p - 1, p, p + 1})
            values.insert(values.end(), {v, -v});
    }
    for (int64_t v : values) {
        const std::string n = std::to_string(v);
        std::string out;
        vlox_json_msg *msg =
            vtest::parse_ok(R"({"taskId":)" + n +
                                R"(,"resCode":0,"resMsg":"m","resContent":{"position":)" + n + "}}",
                            VLOX_MSG_BAIDU_PLAY_POSITION, &out);
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(out, "===== baidu_dump_play_position =====\ntaskId " + n +
                           "\nresCode 0\nresMsg m\nposition " + n + "\n===== end =====\n");
        vlox_delete_json_msg(msg);
    }
    std::string json = R"({"interfaceGroup":"tags","resultCode":"0","resultMsg":"ok","retData":[)";
    std::string expected =
        "========= dump start =========\ninterfaceGroup tags\nresultCode 0\nresultMsg ok\n";
    for (int i = 0; i <= 1000; i++) {
        json += std::string(i ? "," : "") + R"({"tag_name":"t"})";
        expected += std::to_string(i) + ":\ntag_name t\n";
    }
    std::string out;
    vlox_json_msg *msg = vtest::parse_ok(json + "]}", VLOX_MSG_XM_TAG_LIST, &out);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    vlox_delete_json_msg(msg);
}

// The dump copies a record's texts a word at a time, which stays inside
// their blocks because every text is allocated in whole words with zero
// bytes after its NUL: texts of every length up to past the dump's buffer,
// so that they end at every offset of a word and cross the buffer, print
// as they are.
TEST(Dump, TextsOfEveryLengthPrintWhole) {
    std::string text;
    for (size_t n = 0; n <= 2100; n++) {
        std::string out;
        vlox_json_msg *msg =
            vtest::parse_ok("{\"result\":\"" + text + "\"}", VLOX_MSG_MAINTAIN_STATUS, &out);
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(out, "===== dump_maintain_status =====\nresult " + text + "\n===== end =====\n")
            << "a text of " << n << " bytes";
        vlox_delete_json_msg(msg);
        text += static_cast<char>('a' + n % 26);
    }
}

// Every text of every sample's record: a block of whole words, zero from
// its NUL to the end of the last word.
void expect_whole_words(const void *rec, const vlox::record_desc &d, const std::string &where) {
    vtest::for_each_text(
        rec, d, [&](const char *t, const vlox::field_desc &f, const std::string &path) {
            const size_t n = std::strlen(t);
            const size_t word = sizeof(void *);
            const size_t block = (n + 1 + word - 1) / word * word;
            EXPECT_GE(malloc_usable_size(const_cast<char *>(t)), block) << where << path << f.key;
            for (size_t k = n; k < block; k++)
                EXPECT_EQ(t[k], '\0') << where << path << f.key << " byte " << k;
        });
}

TEST(Dump, EveryTextOfEverySampleIsWholeWords) {
    // glibc's malloc then fills every new block with bytes that are not
    // zero, so that a text's bytes after its NUL are zero only when the
    // library wrote them (a sanitizer's or valgrind's allocator, which may
    // refuse, marks such bytes itself).
    mallopt(M_PERTURB, 0x5a);
    for (const std::string &path : vtest::list_files(VLOXMSG_EXAMPLES_DIR, ".json")) {
        const int32_t type = vtest::type_of_file(path);
        vlox_json_msg *msg = vtest::parse_ok(vtest::read_file(path), type);
        ASSERT_NE(msg, nullptr) << path;
        const vlox::dispatch_row *row = vtest::table_row(type);
        ASSERT_NE(row, nullptr) << path;
        expect_whole_words(msg, *row->desc, path + ": ");
        vlox_delete_json_msg(msg);
    }
    mallopt(M_PERTURB, 0);
}

// The application reads a record's element blocks directly, so whatever
// form a block takes while its message is filled, the record it is given
// holds each block as one heap block of all its elements. The walk reads
// the record's own pointers (not the library's accessor) into every
// element of every array.
void expect_plain_blocks(const void *rec, const vlox::record_desc &d, const std::string &where) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        if (f.kind == vlox::field_kind::record)
            expect_plain_blocks(static_cast<const char *>(rec) + f.offset, *f.sub, where);
        if (f.kind != vlox::field_kind::array || f.sent == vlox::sent_as::other_key)
            continue;
        const char *block = vlox::field_at<char *>(rec, f.offset);
        if (!block)
            continue;
        const int32_t count = vlox::field_at<int32_t>(rec, f.count_off);
        const std::string at = where + std::string(f.key);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void *), 0u) << at;
        ASSERT_GE(malloc_usable_size(const_cast<char *>(block)),
                  static_cast<size_t>(count) * f.sub->size)
            << at;
        for (int32_t j = 0; j < count; j++)
            expect_plain_blocks(block + static_cast<size_t>(j) * f.sub->size, *f.sub,
                                at + "/" + std::to_string(j) + "/");
    }
}

// The JSON value `v` written with every array of it grown to `n` elements
// at least, by its first element again; `*grew` counts the arrays grown.
void write_grown(yajl_gen g, yajl_val v, size_t n, size_t *grew) {
    if (YAJL_IS_OBJECT(v)) {
        yajl_gen_map_open(g);
        for (size_t i = 0; i < v->u.object.len; i++) {
            vtest::write_string(g, v->u.object.keys[i]);
            write_grown(g, v->u.object.values[i], n, grew);
        }
        yajl_gen_map_close(g);
    } else if (YAJL_IS_ARRAY(v)) {
        yajl_gen_array_open(g);
        const size_t len = v->u.array.len;
        *grew += len > 0 && len < n ? 1 : 0;
        for (size_t i = 0; i < (len > 0 && len < n ? n : len); i++)
            write_grown(g, v->u.array.values[i < len ? i : 0], n, grew);
        yajl_gen_array_close(g);
    } else {
        vtest::write_scalar(g, v);
    }
}

std::string grown(const std::string &json, size_t n, size_t *grew) {
    char err[256];
    yajl_val v = yajl_tree_parse(json.c_str(), err, sizeof err);
    EXPECT_NE(v, nullptr) << err;
    if (!v)
        return json;
    std::string out = vtest::generated_text([&](yajl_gen g) { write_grown(g, v, n, grew); });
    yajl_tree_free(v);
    return out;
}

// Every sample, as it is and with every array grown to 200 elements: past
// the size at which a block is filled in pieces, on every platform, even
// for elements of one pointer.
TEST(Blocks, EveryBlockOfARecordIsOneHeapBlock) {
    size_t grown_arrays = 0;
    for (const std::string &path : vtest::list_files(VLOXMSG_EXAMPLES_DIR, ".json")) {
        const int32_t type = vtest::type_of_file(path);
        const std::string text = vtest::read_file(path);
        for (const std::string &json : {text, grown(text, 200, &grown_arrays)}) {
            vlox_json_msg *msg = vtest::parse_ok(json, type);
            ASSERT_NE(msg, nullptr) << path;
            const vlox::dispatch_row *row = vtest::table_row(type);
            ASSERT_NE(row, nullptr) << path;
            expect_plain_blocks(msg, *row->desc, path + ": ");
            vlox_delete_json_msg(msg);
        }
    }
    // The samples hold arrays of elements of most types.
    EXPECT_GT(grown_arrays, 30u);
}

} // namespace
