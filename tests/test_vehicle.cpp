// Vehicle service messages: records as the application reads them.
#include "support.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a message that must succeed; the dump goes to `out`.
vlox_json_msg *parse_ok(const std::string &json, int type, std::string *out = nullptr) {
    vlox_json_msg *msg = nullptr;
    testing::internal::CaptureStdout();
    int rc = vlox_parse_json_msg(json.c_str(), &msg, type);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out)
        *out = printed;
    EXPECT_EQ(rc, 0) << printed;
    return msg;
}

TEST(WeatherCity, Records) {
    vlox_json_msg *msg = parse_ok(R"({"Result":[
        {"id":"1","prov_name":"北京","prov_code":"BJ","citys":[
            {"id":"11","city_name":"北京","city_code":"101010100"},
            {"id":"12","city_name":"海淀","city_code":7}]},
        {"id":"2","prov_name":"上海","citys":[]},
        {"id":"3","citys":{"id":"x"}},
        "not an object"]})",
                                  6001);
    ASSERT_NE(msg, nullptr);
    const weather_city &wc = msg->payload.weather_city;
    ASSERT_EQ(wc.Result_count, 4);
    ASSERT_NE(wc.Result, nullptr);
    EXPECT_STREQ(wc.Result[0].prov_name, "北京");
    EXPECT_STREQ(wc.Result[0].prov_code, "BJ");
    ASSERT_EQ(wc.Result[0].citys_count, 2);
    EXPECT_STREQ(wc.Result[0].citys[0].city_code, "101010100");
    EXPECT_STREQ(wc.Result[0].citys[1].city_name, "海淀");
    EXPECT_EQ(wc.Result[0].citys[1].city_code, nullptr); // a number is not a text
    // Empty and non-array "citys": count 0 and no block.
    EXPECT_EQ(wc.Result[1].prov_code, nullptr);
    EXPECT_EQ(wc.Result[1].citys_count, 0);
    EXPECT_EQ(wc.Result[1].citys, nullptr);
    EXPECT_EQ(wc.Result[2].citys_count, 0);
    EXPECT_EQ(wc.Result[2].citys, nullptr);
    // An element that is not an object still has its (empty) record.
    EXPECT_EQ(wc.Result[3].id, nullptr);
    EXPECT_EQ(wc.Result[3].citys, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(WeatherCity, EmptyResultHasABlock) {
    std::string out;
    vlox_json_msg *msg = parse_ok(R"({"Result":[]})", 6001, &out);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->payload.weather_city.Result_count, 0);
    EXPECT_NE(msg->payload.weather_city.Result, nullptr);
    EXPECT_EQ(out, "===== dump_weather_city =====\n===== end =====\n");
    vlox_delete_json_msg(msg);
}

TEST(WeatherInfo, Records) {
    vlox_json_msg *msg = parse_ok(R"({"sumnumber":"9","result":[
        {"city_code":"101010100","weathers":[
            {"id":"1","weather_date":"2026-12-22","weather_time":"08:00","weather_code":"00",
             "weatherstatus":"晴","temperature":25,"winddirection":"北风","windstrenth":"3级"}]},
        {"city_code":"101020100","weathers":"none"}]})",
                                  6002);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->msg_type, 6002);
    const weather_info &wi = msg->payload.weather_info;
    EXPECT_STREQ(wi.sumnumber, "9"); // as sent; the array length counts
    ASSERT_EQ(wi.result_count, 2);
    ASSERT_EQ(wi.result[0].weathers_count, 1);
    const weather_info_weather &w = wi.result[0].weathers[0];
    EXPECT_STREQ(w.weather_date, "2026-12-22");
    EXPECT_STREQ(w.weatherstatus, "晴");
    EXPECT_EQ(w.temperature, nullptr);
    EXPECT_STREQ(w.windstrenth, "3级");
    EXPECT_EQ(wi.result[1].weathers_count, 0);
    EXPECT_EQ(wi.result[1].weathers, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(Weather, RequiredArrayIsCaseSensitive) {
    struct {
        const char *json;
        int type;
        const char *out;
    } cases[] = {
        {R"({"result":[]})", 6001, "[parse_weather_city][N], data parse failed\n"},
        {R"({"Result":{}})", 6001, "[parse_weather_city][N], data parse failed\n"},
        {R"([{"Result":[]}])", 6001, "[parse_weather_city][N], data parse failed\n"},
        {R"({"Result":[], "sumnumber":"1"})", 6002, "[parse_weather_info][N], data parse failed\n"},
        {R"("result")", 6002, "[parse_weather_info][N], data parse failed\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vtest::run_case(c.json, c.type), std::string(c.out) + "result: -3\n") << c.json;
}

} // namespace
