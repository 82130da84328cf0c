// Portal, audio content and music player messages: records as the
// application reads them.
#include "support.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the parser with stdout captured, so that whatever it prints becomes the failure text when
// the return code is not 0. EXPECT_EQ does not stop the test, so the result can still be null
// after a failed parse. Each caller therefore checks it with ASSERT_NE before reading the payload,
// and later hands it to vlox_delete_json_msg.
vlox_json_msg *parse_ok(const std::string &json, int type) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int rc = vlox_parse_json_msg(json.c_str(), &msg, type);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << printed;
    return msg;
}

// The count comes from the elements present, not from the number sent: totalNum is 9 in the JSON,
// the array holds two channels, and the record says 2.
TEST(Portal, NewsChannelCountFollowsTheArray) {
    vlox_json_msg *msg = parse_ok(R"({"requestID":"r","resCode":0,"totalNum":9,
        "resContent":{"channelList":[{"channelId":"1","name":"头条"},{"name":"体育"}]}})",
                                  VLOX_MSG_T7Q_NEWS_CHANNEL);
    ASSERT_NE(msg, nullptr);
    const t7q_news_channel &nc = msg->payload.t7q_news_channel;
    EXPECT_STREQ(nc.header.requestID, "r");
    EXPECT_EQ(nc.header.resCode, nullptr); // a number is not a text
    EXPECT_EQ(nc.totalNum, 2);
    EXPECT_STREQ(nc.channelList[0].name, "头条");
    // The second channel has no channelId key, and a missing text reads as null, not as an empty
    // string.
    EXPECT_EQ(nc.channelList[1].channelId, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(Portal, NewsPartsAndImages) {
    vlox_json_msg *msg = parse_ok(R"({"resContent":{"page":{"currentPage":"2","contentlist":[
        {"title":"t","allList":["段落",{"url":"http://i/1.jpg","height":"4","width":5}],
         "imageurls":[{"url":"http://i/2.jpg"}]},
        {"title":"no parts","imageurls":[{"url":"http://i/3.jpg"}]}]}}})",
                                  VLOX_MSG_T7Q_NEWS);
    ASSERT_NE(msg, nullptr);
    // This reference, like the others below, points into the message, so the delete has to stay
    // after the last check.
    const t7q_news_page &page = msg->payload.t7q_news.page;
    EXPECT_STREQ(page.currentPage, "2");
    ASSERT_EQ(page.contentlist_count, 2);
    const t7q_news_item &a = page.contentlist[0];
    // The array mixes two kinds of element. A plain string fills only text, while an object fills
    // url and its sizes and leaves text null. The count is asserted first because the next lines
    // index the array.
    ASSERT_EQ(a.allList_count, 2);
    EXPECT_STREQ(a.allList[0].text, "段落");
    EXPECT_EQ(a.allList[0].url, nullptr);
    EXPECT_STREQ(a.allList[1].url, "http://i/1.jpg");
    EXPECT_STREQ(a.allList[1].height, "4");
    // Both sizes are text fields: height was sent as "4" and is kept, width was sent as the number
    // 5 and reads as null.
    EXPECT_EQ(a.allList[1].width, nullptr);
    EXPECT_EQ(a.allList[1].text, nullptr);
    ASSERT_EQ(a.imageurls_count, 1);
    EXPECT_STREQ(a.imageurls[0].url, "http://i/2.jpg");
    EXPECT_STREQ(a.title, "t");
    // Without "allList" the images are not read either.
    const t7q_news_item &b = page.contentlist[1];
    EXPECT_EQ(b.allList_count, 0);
    EXPECT_EQ(b.allList, nullptr);
    EXPECT_EQ(b.imageurls_count, 0);
    EXPECT_EQ(b.imageurls, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(Audio, ListHeaderAndElements) {
    vlox_json_msg *msg = parse_ok(R"({"interfaceGroup":"g","resultCode":"0","resultMsg":"ok",
        "total_page":3,"current_page":1,"total_count":"40","retData":[
        {"id":7,"album_title":"三体","cover_url_middle":"http://m","album_tags":"科幻"}]})",
                                  VLOX_MSG_XM_ALBUMS_LIST);
    ASSERT_NE(msg, nullptr);
    const xm_albums_list &al = msg->payload.xm_albums_list;
    EXPECT_STREQ(al.interfaceGroup, "g");
    EXPECT_EQ(al.total_page, 3);
    EXPECT_EQ(al.current_page, 1);
    EXPECT_EQ(al.total_count, 0); // a string is not a number
    ASSERT_EQ(al.retData_count, 1);
    EXPECT_EQ(al.retData[0].id, 7);
    EXPECT_STREQ(al.retData[0].album_title, "三体");
    EXPECT_EQ(al.retData[0].cover_url_large, nullptr);
    vlox_delete_json_msg(msg);

    // An empty array is a successful parse that gives count 0 and a null pointer.
    msg = parse_ok(R"({"retData":[]})", VLOX_MSG_XM_CATEGORIES_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.xm_categories_list.retData_count, 0);
    EXPECT_EQ(msg->payload.xm_categories_list.retData, nullptr);
    vlox_delete_json_msg(msg);
}

// With total_page 0 the count still reports the three elements sent, but retData is null. Code
// that walks this list must test the pointer and not rely on the count alone.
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
    // The second track sends an array where an object is expected. The parse still succeeds, and
    // the nested album reads as 0 and null.
    EXPECT_EQ(t[1].subordinated_album.id, 0);
    EXPECT_EQ(t[1].subordinated_album.album_title, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(Music, SongsAndCounts) {
    vlox_json_msg *msg = parse_ok(R"({"taskId":12,"resCode":0,"resMsg":"ok","resContent":{
        "mCount":10,"mItems":[{"mId":"1","mTitle":"稻香","mFileDuration":223},{"mId":"2"},
        {"mId":"3"}]}})",
                                  VLOX_MSG_BAIDU_MUSIC_LIST);
    ASSERT_NE(msg, nullptr);
    const baidu_music_list &ml = msg->payload.baidu_music_list;
    EXPECT_EQ(ml.header.taskId, 12);
    EXPECT_STREQ(ml.header.resMsg, "ok");
    EXPECT_EQ(ml.mCount, 10); // as sent
    // mItems_count is the number of songs present, 3 here, and is separate from mCount, which
    // stays at the 10 that was sent. Loops over mItems need mItems_count.
    ASSERT_EQ(ml.mItems_count, 3);
    EXPECT_STREQ(ml.mItems[0].mTitle, "稻香");
    EXPECT_EQ(ml.mItems[0].mFileDuration, nullptr);
    EXPECT_STREQ(ml.mItems[2].mId, "3");
    vlox_delete_json_msg(msg);

    // A resCode of -1 still parses successfully, but the song in resContent is not read, so the
    // list is empty.
    msg = parse_ok(R"({"resCode":-1,"resContent":{"mItems":[{"mId":"1"}]}})",
                   VLOX_MSG_BAIDU_MUSIC_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.baidu_music_list.header.resCode, -1);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems_count, 0);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems, nullptr);
    vlox_delete_json_msg(msg);
}

// Each row pairs an input and a message type with the exact text expected, including the final
// newline. The music rows show that with resCode 0 a missing resContent, or an array in its place,
// fails the parse.
TEST(Families, FailuresReportTheirParseOperation) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {"{}", 1, "[t7q_parse_news_channel][N] Error\nresult: -1\n"},
        {"{\"resContent\":{}}", 2, "[t7q_parse_news][N] Error\nresult: -1\n"},
        {"{\"resCode\":0}", 21, "[baidu_parse_music_list][N] Error\nresult: -1\n"},
        {"{\"resCode\":0,\"resContent\":[]}", 21,
         "[baidu_parse_music_list][N] Error\nresult: -1\n"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the appended JSON tells which
    // row failed.
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
