// Music player messages: records as the application reads them.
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
    ASSERT_EQ(ml.mItems_count, 3);
    EXPECT_STREQ(ml.mItems[0].mTitle, "稻香");
    EXPECT_EQ(ml.mItems[0].mFileDuration, nullptr);
    EXPECT_STREQ(ml.mItems[2].mId, "3");
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"resCode":-1,"resContent":{"mItems":[{"mId":"1"}]}})",
                   VLOX_MSG_BAIDU_MUSIC_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.baidu_music_list.header.resCode, -1);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems_count, 0);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(Music, FailuresReportTheirParseOperation) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {"{\"resCode\":0}", 21, "[baidu_parse_music_list][N] Error\nresult: -1\n"},
        {"{\"resCode\":0,\"resContent\":[]}", 21,
         "[baidu_parse_music_list][N] Error\nresult: -1\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
