// Portal content messages: records as the application reads them.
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
    const t7q_news_page &page = msg->payload.t7q_news.page;
    EXPECT_STREQ(page.currentPage, "2");
    ASSERT_EQ(page.contentlist_count, 2);
    const t7q_news_item &a = page.contentlist[0];
    ASSERT_EQ(a.allList_count, 2);
    EXPECT_STREQ(a.allList[0].text, "段落");
    EXPECT_EQ(a.allList[0].url, nullptr);
    EXPECT_STREQ(a.allList[1].url, "http://i/1.jpg");
    EXPECT_STREQ(a.allList[1].height, "4");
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

TEST(Portal, FailuresReportTheirParseOperation) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {"{}", 1, "[t7q_parse_news_channel][N] Error\nresult: -1\n"},
        {"{\"resContent\":{}}", 2, "[t7q_parse_news][N] Error\nresult: -1\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
