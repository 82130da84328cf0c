// Music player messages: records as the application reads them.
#include "support.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vtest::parse_ok;

// The two counts have different sources: mCount is taken from the message (10), while mItems_count
// is the length of the array (3). A loop over mItems must stop at mItems_count, or it would run
// past the third song.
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
    // The message sends the number 223, but the field is a text, so it stays null instead of being
    // converted.
    EXPECT_EQ(ml.mItems[0].mFileDuration, nullptr);
    EXPECT_STREQ(ml.mItems[2].mId, "3");
    vlox_delete_json_msg(msg);

    // One song is sent, yet a resCode of -1 keeps the content from being read: the header is still
    // filled and the parse succeeds, with an empty list.
    msg = parse_ok(R"({"resCode":-1,"resContent":{"mItems":[{"mId":"1"}]}})",
                   VLOX_MSG_BAIDU_MUSIC_LIST);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.baidu_music_list.header.resCode, -1);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems_count, 0);
    EXPECT_EQ(msg->payload.baidu_music_list.mItems, nullptr);
    vlox_delete_json_msg(msg);
}

// The content of a player event is read only when the stored resCode (the
// low 32 bits of the number sent) is 0; the play callback turns 105 into a
// success that is not usable.
TEST(Music, PlayCallbackByResultCode) {
    // 4294967296 is 2^32, whose low 32 bits are 0, so it counts as success. 4294967401 is 2^32 +
    // 105 and behaves like a plain 105: stored as 0, content unread. The quoted 105 is not a
    // number; it is stored as 0 and the content is read.
    struct {
        const char *res_code;
        int32_t stored_code;
        bool read;
    } cases[] = {
        {"0", 0, true},           {"4294967296", 0, true}, {"\"105\"", 0, true}, {"105", 0, false},
        {"4294967401", 0, false}, {"-1", -1, false},       {"1", 1, false},      {"0.5", -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.res_code);
        std::string json = std::string(R"({"taskId":9,"resCode":)") + c.res_code +
                           R"(,"resContent":{"usable":1,"currentIndex":4,"durationData":233000}})";
        vlox_json_msg *msg = parse_ok(json, VLOX_MSG_BAIDU_PLAY_CB);
        ASSERT_NE(msg, nullptr);
        const baidu_play_cb &cb = msg->payload.baidu_play_cb;
        EXPECT_EQ(cb.header.taskId, 9);
        EXPECT_EQ(cb.header.resCode, c.stored_code);
        // The text sends nonzero values in each case, so 0 means the content was skipped. This is
        // what separates a 105 from a true success, since both store a resCode of 0.
        EXPECT_EQ(cb.usable, c.read ? 1 : 0);
        EXPECT_EQ(cb.currentIndex, c.read ? 4 : 0);
        EXPECT_EQ(cb.durationData, c.read ? 233000 : 0);
        vlox_delete_json_msg(msg);
    }
}

// Of the four codes tried on each event only 0 lets the value through; 4294967297 is 2^32 + 1, so
// it is cut to 1 and counts as a failure.
TEST(Music, EventValuesOnlyFromASuccessfulEvent) {
    struct {
        int type;
        const char *content; // the members of "resContent"
        const char *value;   // the event's value as read from it
        const char *absent;  // and when it is not read
    } events[] = {
        {VLOX_MSG_BAIDU_PLAYER_STATUS, R"("status":2)", "2", "0"},
        {VLOX_MSG_BAIDU_PLAY_POSITION, R"("position":17)", "17", "0"},
        {VLOX_MSG_BAIDU_PLAY_PROGRESS, R"("playedTime":95400)", "95400", "0"},
        {VLOX_MSG_BAIDU_PLAY_FREECNT, R"("freeCnt":"5")", "5", "(null)"},
    };
    // The event's one value as the application reads it, as a text.
    auto value_of = [](const vlox_json_msg *msg, int type) -> std::string {
        switch (type) {
        case VLOX_MSG_BAIDU_PLAYER_STATUS:
            return std::to_string(msg->payload.baidu_player_status.status);
        case VLOX_MSG_BAIDU_PLAY_POSITION:
            return std::to_string(msg->payload.baidu_play_position.position);
        case VLOX_MSG_BAIDU_PLAY_PROGRESS:
            return std::to_string(msg->payload.baidu_play_progress.playedTime);
        default: {
            const char *s = msg->payload.baidu_play_freecnt.freeCnt;
            return s ? s : "(null)";
        }
        }
    };
    for (const auto &e : events) {
        SCOPED_TRACE(e.type);
        for (const char *code : {"0", "1", "-1", "4294967297"}) {
            SCOPED_TRACE(code);
            std::string json = std::string(R"({"resCode":)") + code +
                               R"(,"resMsg":"m","resContent":{)" + e.content + "}}";
            vlox_json_msg *msg = parse_ok(json, e.type);
            ASSERT_NE(msg, nullptr);
            EXPECT_EQ(value_of(msg, e.type), std::string(code) == "0" ? e.value : e.absent);
            vlox_delete_json_msg(msg);
        }
    }
}

TEST(Music, FailuresReportTheirParseOperation) {
    // With resCode 0 the content is required: missing, null, an array or a string, it ends the
    // parse with -1. [N] replaces the line number in the printed text, so edits to the parser do
    // not break these rows.
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {"{\"resCode\":0}", 21, "[baidu_parse_music_list][N] Error\nresult: -1\n"},
        {"{\"resCode\":0,\"resContent\":[]}", 21,
         "[baidu_parse_music_list][N] Error\nresult: -1\n"},
        {"{\"resCode\":0,\"resContent\":\"1\"}", 24,
         "[baidu_parse_play_position][N] Error\nresult: -1\n"},
        {"{\"resCode\":0}", 25, "[baidu_parse_play_progress][N] Error\nresult: -1\n"},
        {"{\"resCode\":0,\"resContent\":null}", 26,
         "[baidu_parse_play_freecnt][N] Error\nresult: -1\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
