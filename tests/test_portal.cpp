// Portal content messages: records as the application reads them.
#include "support.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vtest::parse_ok;

// The 9 sent as totalNum is ignored: the field holds the length of channelList, so it can bound a
// loop over the channels.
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
    // A key missing from one channel leaves a null text in that element only; the channel is still
    // counted.
    EXPECT_EQ(nc.channelList[1].channelId, nullptr);
    vlox_delete_json_msg(msg);
}

// allList mixes two kinds of part. A plain string fills text and leaves url null; an object fills
// url, height and width and leaves text null. A reader tells them apart by which pointer is set.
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
    // The height was sent as the text "4" and is kept; the width was sent as the number 5 and is
    // therefore null.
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

// The three city messages share their record; each reads its own keys of a
// city, whatever else the city carries.
TEST(Portal, EachCityShapeReadsItsOwnKeys) {
    // One city with all three keys goes into each message, so a null in the record means that the
    // parser does not read that key, not that it was missing.
    const std::string city = R"({"prov":"江苏","city":"苏州","area_code":"101190401"})";
    // The city sits at a different depth for each type: in an array under cityList, in an array
    // that is resContent itself, or as resContent directly. A null prov or area_code in a row
    // marks a key that this type leaves unread.
    struct {
        int type;
        std::string json;
        const char *prov;
        const char *area_code;
    } cases[] = {
        {VLOX_MSG_T7Q_WEATHER_CITY, R"({"resContent":{"cityList":[)" + city + "]}}", nullptr,
         "101190401"},
        {VLOX_MSG_T7Q_SEARCH_WEATHER_CITY, R"({"resContent":[)" + city + "]}", "江苏", "101190401"},
        {VLOX_MSG_T7Q_WEATHER_CURRENT_CITY, R"({"resContent":)" + city + "}", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        vlox_json_msg *msg = parse_ok(c.json, c.type);
        ASSERT_NE(msg, nullptr);
        // The three records have one layout; read each through its own member.
        const t7q_weather_city_item *items = nullptr;
        int32_t count = 0;
        if (c.type == VLOX_MSG_T7Q_WEATHER_CITY) {
            count = msg->payload.t7q_weather_city.cityList_count;
            items = msg->payload.t7q_weather_city.cityList;
        } else if (c.type == VLOX_MSG_T7Q_SEARCH_WEATHER_CITY) {
            count = msg->payload.t7q_search_weather_city.cityList_count;
            items = msg->payload.t7q_search_weather_city.cityList;
        } else {
            // No array was sent for this type, yet the record still presents its single city as a
            // list of one.
            count = msg->payload.t7q_weather_current_city.cityList_count;
            items = msg->payload.t7q_weather_current_city.cityList;
        }
        // These two checks stop the test before items[0] is touched, as a short or null list would
        // make the reads below invalid.
        ASSERT_EQ(count, 1);
        ASSERT_NE(items, nullptr);
        EXPECT_STREQ(items[0].city, "苏州");
        if (c.prov)
            EXPECT_STREQ(items[0].prov, c.prov);
        else
            EXPECT_EQ(items[0].prov, nullptr);
        if (c.area_code)
            EXPECT_STREQ(items[0].area_code, c.area_code);
        else
            EXPECT_EQ(items[0].area_code, nullptr);
        vlox_delete_json_msg(msg);
    }
}

// The object under resContent is itself the city, so even an empty one gives a list of one whose
// texts are null. The absent requestID is likewise a null, not a failure.
TEST(Portal, CurrentCityIsAlwaysOneCity) {
    vlox_json_msg *msg = parse_ok(R"({"resContent":{}})", VLOX_MSG_T7Q_WEATHER_CURRENT_CITY);
    ASSERT_NE(msg, nullptr);
    const t7q_weather_current_city &cc = msg->payload.t7q_weather_current_city;
    EXPECT_EQ(cc.header.requestID, nullptr);
    ASSERT_EQ(cc.cityList_count, 1);
    ASSERT_NE(cc.cityList, nullptr);
    EXPECT_EQ(cc.cityList[0].city, nullptr);
    vlox_delete_json_msg(msg);
}

// One report covers the field rules together: texts are kept as sent, including "0.0" and "-7",
// while a number in place of a text becomes null.
TEST(Portal, WeatherReportTextsAndDays) {
    vlox_json_msg *msg = parse_ok(R"({"time":"2026-12-22 08:25:40","resContent":{
        "city":"北京","time":"08:00","temp":21,"pcpn":"0.0","weatherlist":[
        {"date":"2026-12-23","max":"4","min":"-7","code_d":"100","txt_d":"晴"},"2026-12-24"]}})",
                                  VLOX_MSG_T7Q_WEATHER);
    ASSERT_NE(msg, nullptr);
    const t7q_weather &w = msg->payload.t7q_weather;
    // Two times of their own: the header's and the report's.
    EXPECT_STREQ(w.header.time, "2026-12-22 08:25:40");
    EXPECT_STREQ(w.time, "08:00");
    EXPECT_STREQ(w.city, "北京");
    EXPECT_EQ(w.temp, nullptr); // a number is not a text
    EXPECT_STREQ(w.pcpn, "0.0");
    // The second entry is a bare string, but it still takes a slot, so indexes in weatherlist
    // match positions in the message. Code that walks the days must expect null texts.
    ASSERT_EQ(w.weatherlist_count, 2);
    EXPECT_STREQ(w.weatherlist[0].txt_d, "晴");
    EXPECT_STREQ(w.weatherlist[0].min, "-7");
    EXPECT_EQ(w.weatherlist[1].date, nullptr); // a day that is not an object
    vlox_delete_json_msg(msg);

    // An empty forecast is a block of no days, not a null pointer.
    msg = parse_ok(R"({"resContent":{"city":"北京","weatherlist":[]}})", VLOX_MSG_T7Q_WEATHER);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.t7q_weather.weatherlist_count, 0);
    // Callers have to test the count, not the pointer, to learn whether there are days to show.
    EXPECT_NE(msg->payload.t7q_weather.weatherlist, nullptr);
    vlox_delete_json_msg(msg);
}

// Each row breaks the structure at another level: no resContent, a resContent without page, an
// object where the cityList array belongs, and a root that is an array. All end with -1 and one
// line naming the parse operation.
TEST(Portal, FailuresReportTheirParseOperation) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {"{}", 1, "[t7q_parse_news_channel][N] Error\nresult: -1\n"},
        {"{\"resContent\":{}}", 2, "[t7q_parse_news][N] Error\nresult: -1\n"},
        {"{\"resContent\":{\"cityList\":{}}}", 3,
         "[t7q_parse_weather_city][N] Error\nresult: -1\n"},
        {"[]", 20, "[t7q_parse_weather_current_city][N] Error\nresult: -1\n"},
    };
    // The whole output is compared, so an extra printed line would fail a row just as a wrong
    // result would.
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), c.out) << c.json;
}

} // namespace
