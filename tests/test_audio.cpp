// Audio content messages: records as the application reads them.
#include "support.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

vlox_json_msg *parse_ok(const std::string &json, int type) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int rc = vlox_parse_json_msg(json.c_str(), &msg, type);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << printed;
    return msg;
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

    msg = parse_ok(R"({"retData":[]})", VLOX_MSG_XM_CATEGORIES_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.xm_categories_list.retData_count, 0);
    EXPECT_EQ(msg->payload.xm_categories_list.retData, nullptr);
    vlox_delete_json_msg(msg);
}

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
    EXPECT_EQ(t[1].subordinated_album.id, 0);
    EXPECT_EQ(t[1].subordinated_album.album_title, nullptr);
    vlox_delete_json_msg(msg);
}

} // namespace
