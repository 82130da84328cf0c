// Audio content messages: records as the application reads them.
#include "support.h"
#include "table_row.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using vtest::parse_ok;

// Reads a list message with one element, then one whose array is empty. The header fields sit
// beside "retData" at the root, and the elements form a block with its own count. An empty array
// gives count 0 and no block here, unlike the item arrays inside rankings.
TEST(Audio, ListHeaderAndElements) {
    vlox_json_msg *msg = parse_ok(R"({"interfaceGroup":"g","resultCode":"0","resultMsg":"ok",
        "total_page":3,"current_page":1,"total_count":"40","retData":[
        {"id":7,"album_title":"三体","cover_url_middle":"http://m","album_tags":"科幻"}]})",
                                  VLOX_MSG_XM_ALBUMS_LIST);
    // ASSERT leaves the test on failure, so the reference below is not bound through a null
    // envelope.
    ASSERT_NE(msg, nullptr);
    const xm_albums_list &al = msg->payload.xm_albums_list;
    EXPECT_STREQ(al.interfaceGroup, "g");
    EXPECT_EQ(al.total_page, 3);
    EXPECT_EQ(al.current_page, 1);
    EXPECT_EQ(al.total_count, 0); // a string is not a number
    ASSERT_EQ(al.retData_count, 1);
    EXPECT_EQ(al.retData[0].id, 7);
    EXPECT_STREQ(al.retData[0].album_title, "三体");
    // The key is absent from the element, which leaves a null pointer and not an empty string.
    EXPECT_EQ(al.retData[0].cover_url_large, nullptr);
    // The reference al points into this envelope, so the delete comes after its last use; msg is
    // then reused for the second message.
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"retData":[]})", VLOX_MSG_XM_CATEGORIES_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.xm_categories_list.retData_count, 0);
    EXPECT_EQ(msg->payload.xm_categories_list.retData, nullptr);
    vlox_delete_json_msg(msg);
}

// With "total_page" 0 the three elements are still counted but no block is made, so a reader has
// to test retData and not rely on the count. With "total_page" 1 the tracks are there.
TEST(Audio, BrowsePageWithoutPagesKeepsCountButNoTracks) {
    vlox_json_msg *msg = parse_ok(R"({"total_page":0,"retData":[{"id":1},{"id":2},{"id":3}]})",
                                  VLOX_MSG_XM_ALBUMS_BROWSE);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.xm_albums_browse.retData_count, 3);
    EXPECT_EQ(msg->payload.xm_albums_browse.retData, nullptr);
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"total_page":1,"retData":[{"id":1,"duration":60,
        "subordinated_album":{"id":9,"album_title":"专辑"}},{"subordinated_album":[1]}]})",
                   VLOX_MSG_XM_ALBUMS_BROWSE);
    ASSERT_NE(msg, nullptr);
    const xm_browse_track *t = msg->payload.xm_albums_browse.retData;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].duration, 60);
    EXPECT_EQ(t[0].subordinated_album.id, 9);
    EXPECT_STREQ(t[0].subordinated_album.album_title, "专辑");
    // The second track sends an array where the album object belongs; its embedded album stays
    // zeroed, and the track itself keeps its place in the block.
    EXPECT_EQ(t[1].subordinated_album.id, 0);
    EXPECT_EQ(t[1].subordinated_album.album_title, nullptr);
    vlox_delete_json_msg(msg);
}

// Covers the states of a ranking's items: filled, an empty array, a value that is no array, and a
// missing key. The empty array and the last two share count 0, and only the pointer tells them
// apart.
TEST(Audio, RankItemsPresentGetABlockEvenEmpty) {
    vlox_json_msg *msg = parse_ok(R"({"retData":[
        {"rank_title":"热播榜","rank_item_num":100,"index_rank_items":[
            {"content_type":"album","title":"三体","id":7},3]},
        {"rank_title":"空榜","index_rank_items":[]},
        {"rank_title":"对象","index_rank_items":{"title":"x"}},
        {"rank_title":"无项"}]})",
                                  VLOX_MSG_XM_RANK_LIST);
    ASSERT_NE(msg, nullptr);
    const xm_rank_list &rl = msg->payload.xm_rank_list;
    ASSERT_EQ(rl.retData_count, 4);
    const xm_rank *r = rl.retData;
    EXPECT_EQ(r[0].rank_item_num, 100); // as sent, beside the array's length
    // The second item is the bare number 3. It still takes a slot, so the count is 2 and that
    // slot's texts are null.
    ASSERT_EQ(r[0].index_rank_items_count, 2);
    ASSERT_NE(r[0].index_rank_items, nullptr);
    EXPECT_STREQ(r[0].index_rank_items[0].title, "三体");
    EXPECT_EQ(r[0].index_rank_items[0].id, 7);
    EXPECT_EQ(r[0].index_rank_items[1].content_type, nullptr);
    EXPECT_EQ(r[0].index_rank_items[1].title, nullptr);
    EXPECT_EQ(r[1].index_rank_items_count, 0);
    EXPECT_NE(r[1].index_rank_items, nullptr); // an empty array has its block
    // Row 2 sends an object in place of the array and row 3 has no such key; both end with count 0
    // and a null pointer.
    for (int i : {2, 3}) {
        EXPECT_EQ(r[i].index_rank_items_count, 0) << i;
        EXPECT_EQ(r[i].index_rank_items, nullptr) << i;
    }
    vlox_delete_json_msg(msg);
}

// The embedded album is filled from an object under "subordinated_album" and from nowhere else.
// The second track offers two wrong sources, an "album_title" of its own and an array holding an
// album with id 9, and neither may show up in the result.
TEST(Audio, FoundTrackAlbumOnlyFromItsObject) {
    vlox_json_msg *msg = parse_ok(R"({"total_page":1,"retData":[
        {"id":1,"subordinated_album":{"album_title":"三体"}},
        {"id":2,"album_title":"外层","subordinated_album":[{"id":9}]},
        {"id":3,"subordinated_album":{"id":9,"album_title":"球状闪电"}}]})",
                                  VLOX_MSG_XM_SEARCH_TRACKS);
    ASSERT_NE(msg, nullptr);
    const xm_search_tracks &st = msg->payload.xm_search_tracks;
    ASSERT_EQ(st.retData_count, 3);
    EXPECT_EQ(st.retData[0].subordinated_album.id, 0);
    EXPECT_STREQ(st.retData[0].subordinated_album.album_title, "三体");
    // The track's own id is read although its album is unusable, so a bad nested value does not
    // spoil the element around it.
    EXPECT_EQ(st.retData[1].id, 2);
    EXPECT_EQ(st.retData[1].subordinated_album.id, 0);
    EXPECT_EQ(st.retData[1].subordinated_album.album_title, nullptr);
    EXPECT_EQ(st.retData[2].subordinated_album.id, 9);
    EXPECT_STREQ(st.retData[2].subordinated_album.album_title, "球状闪电");
    vlox_delete_json_msg(msg);
}

// A "retData" that is a string counts as an empty list, not as a failure: the parse returns 0 and
// the paging numbers are kept, so a page past the results can still report 25 in total.
TEST(Audio, ListsWithoutElementsKeepTheirPaging) {
    vlox_json_msg *msg = parse_ok(R"({"total_page":3,"current_page":2,"total_count":25,
        "retData":"none"})",
                                  VLOX_MSG_XM_LIVE_RADIO_OF_CITY);
    ASSERT_NE(msg, nullptr);
    const xm_live_radio_of_city &lr = msg->payload.xm_live_radio_of_city;
    EXPECT_EQ(lr.total_page, 3);
    EXPECT_EQ(lr.current_page, 2);
    EXPECT_EQ(lr.total_count, 25);
    EXPECT_EQ(lr.retData_count, 0);
    EXPECT_EQ(lr.retData, nullptr);
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"retData":[]})", VLOX_MSG_XM_SEARCH_TRACKS);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.xm_search_tracks.retData, nullptr);
    vlox_delete_json_msg(msg);
}

// For these types "retData" is one object whose members land directly in the payload, beside
// header fields taken from the root. The root's "id":"root" is a decoy: the payload must hold
// "1053307" from the inner object. This type keeps id and duration as strings, whereas the station
// below has an integer id.
TEST(Audio, ObjectMessagesReadRetData) {
    vlox_json_msg *msg = parse_ok(R"({"interfaceGroup":"g","resultCode":"0","resultMsg":"ok",
        "id":"root","retData":{"id":"1053307","duration":"1488","track_title":"第002回",
        "announcer":{"id":"1000321","nickname":"袁阔成评书","kind":"user"}}})",
                                  VLOX_MSG_XM_TRACK_PLAY_STARTED);
    ASSERT_NE(msg, nullptr);
    const xm_track_play_started &ts = msg->payload.xm_track_play_started;
    EXPECT_STREQ(ts.resultMsg, "ok");
    EXPECT_STREQ(ts.id, "1053307");
    EXPECT_STREQ(ts.duration, "1488");
    EXPECT_STREQ(ts.track_title, "第002回");
    EXPECT_STREQ(ts.announcer.id, "1000321");
    EXPECT_STREQ(ts.announcer.nickname, "袁阔成评书");
    EXPECT_STREQ(ts.announcer.kind, "user");
    EXPECT_EQ(ts.announcer.avatar_url, nullptr);
    vlox_delete_json_msg(msg);

    // The station's fields come from "retData" only, its id as an integer.
    msg = parse_ok(R"({"radio_name":"外层","retData":{"id":1506,"rate24AacUrl":"http://a",
        "kind":"radio"}})",
                   VLOX_MSG_XM_CURRENT_RADIO_INFO);
    ASSERT_NE(msg, nullptr);
    const xm_current_radio_info &cr = msg->payload.xm_current_radio_info;
    EXPECT_EQ(cr.id, 1506);
    EXPECT_EQ(cr.radio_name, nullptr);
    EXPECT_STREQ(cr.rate24AacUrl, "http://a");
    EXPECT_EQ(cr.rate64AacUrl, nullptr);
    EXPECT_STREQ(cr.kind, "radio");
    vlox_delete_json_msg(msg);
}

// A hand-built document whose arrays announce more elements than any block
// can hold (no element is ever reached): the block allocation fails, as it
// does when the heap is exhausted.
struct huge_list {
    // More than INT32_MAX bytes for records of 12 bytes or more, the smallest
    // element records (on 32-bit targets).
    static constexpr uint32_t huge = 200000000;
    // The nodes are members linked by address, so the object must outlive the parse, and a copy
    // would still point at the nodes of the original.
    vlox::node root{}, ret_data{}, rank{}, title{}, items{};

    // Sets the key and kind alone; length, value and sibling link are left to the caller. The mask
    // keeps key_len from exceeding max_key_len, and the short keys used here, such as "retData"
    // with 7 bytes, must pass through it unchanged.
    static void member(vlox::node &n, const char *key, vlox::node_kind kind) {
        n.key = key;
        n.key_len = static_cast<uint32_t>(std::strlen(key)) & vlox::max_key_len;
        n.kind = kind;
    }
    // {"retData": <array of `huge` elements>}
    huge_list() {
        root.kind = vlox::node_object;
        root.len = 1;
        root.u.first = &ret_data;
        member(ret_data, "retData", vlox::node_array);
        // At 12 bytes a record this asks for 2,400,000,000 bytes, above INT32_MAX (2,147,483,647).
        // The element pointer stays null, which is harmless only as long as the allocation fails
        // before the elements are walked.
        ret_data.len = huge;
    }
    // {"retData": [{"rank_title": "热榜", "index_rank_items": <array of `huge`>}]}
    void one_rank_with_huge_items() {
        // Replaces the constructor's huge outer length with 1, so the outer block can be allocated
        // and the failure moves to the inner array.
        ret_data.len = 1;
        ret_data.u.first = &rank;
        rank.kind = vlox::node_object;
        // Has to match the chain built below: title first, then items through title.next.
        rank.len = 2;
        rank.u.first = &title;
        member(title, "rank_title", vlox::node_string);
        title.u.str = "热榜";
        // The length is in bytes, not characters: two Chinese characters in UTF-8 give 6.
        title.len = static_cast<uint32_t>(std::strlen(title.u.str));
        title.next = &items;
        member(items, "index_rank_items", vlox::node_array);
        items.len = huge;
    }
};

// Returns a reference and so needs some row even for an unknown type: it records a failure and
// falls back to the first row, which lets the test run on to its end.
const vlox::dispatch_row &row_of(int32_t type) {
    if (const vlox::dispatch_row *row = vtest::table_row(type))
        return *row;
    ADD_FAILURE() << "no row for " << type;
    return callbacks[0];
}

// What the row's parse prints, followed by "result: N".
std::string parse_printing(const vlox::node *root, int32_t type, vlox_json_msg *msg) {
    const vlox::dispatch_row &row = row_of(type);
    testing::internal::CaptureStdout();
    // Calls the row's parse directly because the document is built from nodes and has no JSON text
    // to hand to vlox_parse_json_msg. The caller supplies the envelope and releases the payload
    // afterwards.
    int32_t rc = row.parse(root, msg);
    std::string out = vtest::normalize_lines(testing::internal::GetCapturedStdout());
    return out + "result: " + std::to_string(rc) + "\n";
}

// The element count and block of a list payload.
template <class T>
std::pair<int32_t, const void *> list_state(const T &payload) {
    // The block is returned as const void * so that payloads with different element types compare
    // through one pair type.
    return {payload.retData_count, payload.retData};
}

// Makes the block allocation fail in list parsers and checks the printed function name, the result
// and the state left behind. The lambdas capture nothing, so they convert to the plain function
// pointer state_fn and each table row can name its own payload member.
TEST(Audio, BlockFailuresReportTheParseOperation) {
    using state_fn = std::pair<int32_t, const void *> (*)(const vlox_json_msg &);
    const struct {
        int32_t type;
        const char *func;
        state_fn state;
    } lists[] = {
        {VLOX_MSG_XM_LIVE_PROVINCE, "xm_parse_live_province",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_live_province); }},
        {VLOX_MSG_XM_LIVE_CITY, "xm_parse_live_city",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_live_city); }},
        {VLOX_MSG_XM_LIVE_RADIO_OF_CITY, "xm_parse_live_radio_of_city",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_live_radio_of_city); }},
        {VLOX_MSG_XM_RANK_LIST, "xm_parse_rank_list",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_rank_list); }},
        {VLOX_MSG_XM_RANK_ALBUM, "xm_parse_rank_album",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_rank_album); }},
        {VLOX_MSG_XM_SEARCH_ALBUMS, "xm_parse_search_albums",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_search_albums); }},
        {VLOX_MSG_XM_SEARCH_TRACKS, "xm_parse_search_tracks",
         [](const vlox_json_msg &m) { return list_state(m.payload.xm_search_tracks); }},
    };
    for (const auto &l : lists) {
        huge_list doc;
        // Starts zeroed for each type, so a null block seen later was not left over from the
        // previous round. It is a local, which is why the row's free is used below and not
        // vlox_delete_json_msg.
        vlox_json_msg msg{};
        EXPECT_EQ(parse_printing(&doc.root, l.type, &msg),
                  "[" + std::string(l.func) + "][N] Error\nresult: -1\n");
        // The count is the array's length; the block is missing.
        EXPECT_EQ(l.state(msg), std::make_pair(static_cast<int32_t>(huge_list::huge),
                                               static_cast<const void *>(nullptr)))
            << l.func;
        // Runs on the half-built payload, with a count of 200,000,000 and no block, so a release
        // that went by the count alone would read through null.
        row_of(l.type).free(&msg);
    }

    // A ranking's item block: the parse stops at once, this ranking keeps its
    // count and texts with no item block, and the release frees them.
    huge_list doc;
    doc.one_rank_with_huge_items();
    vlox_json_msg msg{};
    // The outer block for one ranking succeeds here and its item block fails, so the printed line
    // and result match the outer failure, but there is now memory to release.
    EXPECT_EQ(parse_printing(&doc.root, VLOX_MSG_XM_RANK_LIST, &msg),
              "[xm_parse_rank_list][N] Error\nresult: -1\n");
    const xm_rank_list &rl = msg.payload.xm_rank_list;
    ASSERT_EQ(rl.retData_count, 1);
    ASSERT_NE(rl.retData, nullptr);
    EXPECT_STREQ(rl.retData[0].rank_title, "热榜");
    EXPECT_EQ(rl.retData[0].index_rank_items_count, static_cast<int32_t>(huge_list::huge));
    EXPECT_EQ(rl.retData[0].index_rank_items, nullptr);
    xm_free_rank_list(&msg);
}

// Types that need an object fail with -1 when "retData" is an array, a string or null, or when the
// root is an array. This differs from the list types, where a wrong "retData" just means no
// elements. For type 18 "retData" is a proper object, yet an array as its announcer fails the
// whole message.
TEST(Audio, FailuresReportTheirParseOperation) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {R"({"retData":[]})", 16, "[xm_parse_current_radio_info][N] Error\nresult: -1\n"},
        {R"({"retData":"x"})", 17, "[xm_parse_play_progress][N] Error\nresult: -1\n"},
        {R"({"retData":{"announcer":[]}})", 18,
         "[xm_parse_track_play_started][N] Error\nresult: -1\n"},
        {R"({"retData":null})", 30, "[xm_parse_play_status][N] Error\nresult: -1\n"},
        {"[]", 30, "[xm_parse_play_status][N] Error\nresult: -1\n"},
    };
    // The texts are valid JSON, so the failure comes from the type's own parse and its name is in
    // the line; run_case has already turned the line number into N.
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
