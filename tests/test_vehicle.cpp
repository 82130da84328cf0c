// Vehicle service messages: records as the application reads them.
#include "support.h"
#include "vloxmsg_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vtest::parse_ok;

// The four elements differ in shape: a filled "citys", an empty one, an object in its place, and a
// bare string where an object is expected.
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
    // wc refers into msg, so it must not be used once vlox_delete_json_msg has run.
    const weather_city &wc = msg->payload.weather_city;
    // The count is the length of the JSON array, so the string at the end counts as the fourth
    // element.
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
    // A non-null block does not mean there are elements, so loops must go by Result_count.
    EXPECT_NE(msg->payload.weather_city.Result, nullptr);
    // The whole output is compared, so an extra warning or report line from the parse would fail
    // here.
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
    // The length of the array decides: two elements are counted although "sumnumber" announces 9.
    ASSERT_EQ(wi.result_count, 2);
    ASSERT_EQ(wi.result[0].weathers_count, 1);
    const weather_info_weather &w = wi.result[0].weathers[0];
    EXPECT_STREQ(w.weather_date, "2026-12-22");
    EXPECT_STREQ(w.weatherstatus, "晴");
    // Sent as the number 25, but the field takes only a text, so it reads as absent.
    EXPECT_EQ(w.temperature, nullptr);
    EXPECT_STREQ(w.windstrenth, "3级");
    // "weathers" is a string here, which reads like a missing array: count 0 and a null pointer.
    EXPECT_EQ(wi.result[1].weathers_count, 0);
    EXPECT_EQ(wi.result[1].weathers, nullptr);
    vlox_delete_json_msg(msg);
}

// Type 6001 needs an array under "Result" and type 6002 one under "result". The cases send the key
// in the wrong case, the right key with an object, and roots that are an array or a string, where
// no key is looked up.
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

// The announced-count check of the vehicle lists: the text is read as a
// base-10 number the way strtol reads it and compared, as a long, with the
// array's length; a text that was not sent announces nothing.
TEST(VehicleLists, AnnouncedCountCheck) {
    // In base 10, strtol stops at the first character that is no digit: "2.9" gives 2 and "0x2"
    // gives 0, which matches an empty list. 4294967298 is 2^32 + 2 and would pass for 2 if cut to
    // 32 bits, so it must warn. The 20-digit text saturates and differs too. The last three values
    // are no texts, so even 3 members bring no warning.
    struct {
        const char *sumnumber; // JSON value of "sumnumber"
        int members;
        bool warns;
    } cases[] = {
        {"\"2\"", 2, false},
        {"\"3\"", 2, true},
        {"\"2 members\"", 2, false},
        {"\"  +2\"", 2, false},
        {"\"-2\"", 2, true},
        {"\"2.9\"", 2, false},
        {"\"0x2\"", 0, false},
        {"\"abc\"", 0, false},
        {"\"abc\"", 1, true},
        {"\"\"", 0, false},
        {"\"\"", 1, true},
        {"\"4294967298\"", 2, true},
        {"\"4294967296\"", 0, true},
        {"\"99999999999999999999\"", 2, true},
        {"2", 3, false},
        {"null", 3, false},
        {"{}", 3, false},
    };
    for (const auto &c : cases) {
        std::string json = std::string("{\"sumnumber\":") + c.sumnumber + ",\"members\":[";
        for (int i = 0; i < c.members; i++)
            json += i ? ",{}" : "{}";
        json += "]}";
        std::string out = vtest::run_case(json, VLOX_MSG_MEMBER_LIST);
        // rfind with position 0 matches only at the start, so the warning has to be the first
        // thing printed.
        bool warned = out.rfind("[parse_member_list][N], invalid member count.\n", 0) == 0;
        EXPECT_EQ(warned, c.warns) << json << "\n" << out;
        // A wrong count only warns; the parse still succeeds in every case.
        EXPECT_NE(out.find("result: 0\n"), std::string::npos) << json;
    }
}

// The required list of a vehicle payload, found through its description: the
// array that the parse requires, possibly inside a required object.
struct required_list {
    std::string json; // a message whose list is empty
    // Both offsets are in bytes from the start of the message record, and they mean something only
    // when found is true.
    uint32_t count_off = 0;
    uint32_t block_off = 0;
    bool found = false;
};

// Searches depth first and stops at the first match. base is the offset of d's record within the
// whole message, 0 for the outermost call.
required_list find_list(const vlox::record_desc &d, uint32_t base = 0) {
    required_list r;
    std::string members;
    for (uint32_t i = 0; i < d.n_fields && !r.found; i++) {
        const vlox::field_desc &f = d.fields[i];
        // Optional fields are passed over, so a list that may be missing is not taken for the
        // required one.
        if (!f.rule || f.rule->missing != vlox::when_missing::fails)
            continue;
        if (f.kind == vlox::field_kind::array) {
            r = {"{\"" + std::string(f.key) + "\":[]}", base + f.count_off, base + f.offset, true};
        } else if (f.kind == vlox::field_kind::record && !f.key.empty()) {
            // Offsets in a sub-description count from the embedded record, so that record's own
            // offset is added on the way down.
            r = find_list(*f.sub, base + f.offset);
            // Wraps the inner message in this key: {"destination":[]} under "Result" becomes
            // {"Result":{"destination":[]}}. When nothing was found below, json is no valid
            // message, so callers check found before using it.
            r.json = "{\"" + std::string(f.key) + "\":" + r.json + "}";
        }
    }
    return r;
}

// Top-level lists always get a block, even for an empty array; nested ones
// only when they are not empty.
TEST(VehicleLists, EmptyTopLevelBlockButNoEmptyNestedBlock) {
    int lists = 0;
    for (int32_t i = 0; i < callback_cnt; i++) {
        const vlox::dispatch_row &row = callbacks[i];
        if (std::string(row.family->name) != "vehicle")
            continue;
        required_list list = find_list(*row.desc);
        if (!list.found)
            continue; // the maintenance status has no list
        lists++;
        vlox_json_msg *msg = parse_ok(list.json, row.type);
        ASSERT_NE(msg, nullptr) << row.name << " " << list.json;
        // The record is read by offset because the loop covers many payload types without naming
        // their members.
        EXPECT_EQ(vlox::field_at<int32_t>(msg, list.count_off), 0) << row.name;
        EXPECT_NE(vlox::block_at(msg, list.block_off), nullptr) << row.name;
        vlox_delete_json_msg(msg);
    }
    // Keeps the loop from passing without checking anything, for instance if the family name no
    // longer matched. Being a lower bound, it lets further lists be added.
    EXPECT_GE(lists, 18);

    vlox_json_msg *msg = parse_ok(R"({"sumnumber":"1","messages":[
        {"message_id":"M1","message_multimedia_body":[]}]})",
                                  VLOX_MSG_SHORT_MSG_DETAIL);
    ASSERT_NE(msg, nullptr);
    const short_msg_detail &d = msg->payload.short_msg_detail;
    ASSERT_EQ(d.messages_count, 1);
    EXPECT_EQ(d.messages[0].message_multimedia_body_count, 0);
    EXPECT_EQ(d.messages[0].message_multimedia_body, nullptr);
    vlox_delete_json_msg(msg);
}

TEST(VehicleLists, RecordsAsTheApplicationReadsThem) {
    vlox_json_msg *msg = parse_ok(R"({"sumnumber":"1","getnumber":"1","teams":[
        {"team_id":"T1","intendnum":12345678901,"havenum":"3"}]})",
                                  VLOX_MSG_TEAM_LIST);
    ASSERT_NE(msg, nullptr);
    const team_list_team &team = msg->payload.team_list.teams[0];
    // 12345678901 does not fit in 32 bits; the number is kept as a text with all its digits.
    EXPECT_STREQ(team.intendnum, "12345678901");
    EXPECT_STREQ(team.havenum, "0"); // a string of digits is no number: an owned "0"
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"newstype":[{"id":"1","typename":"国内","amount":"128"}]})",
                   VLOX_MSG_NEWS_TYPE);
    ASSERT_NE(msg, nullptr);
    EXPECT_STREQ(msg->payload.news_type.newstype[0].typename_, "国内");
    EXPECT_EQ(msg->payload.news_type.newstype[0].status, nullptr);
    vlox_delete_json_msg(msg);

    // A via's place fields come only from its "poiinfo" object.
    msg = parse_ok(R"({"Result":{"navicondition":"2","destination":[{"pname":"机场","vias":[
        {"viaid":"1","pname":"ignored","poiinfo":{"pname":"加油站","lon":"116.5","viaid":"9"}},
        {"viaid":"2"}]}]}})",
                   VLOX_MSG_ONE_KEY_ROUTE);
    ASSERT_NE(msg, nullptr);
    const one_key_route &route = msg->payload.one_key_route;
    EXPECT_STREQ(route.navicondition, "2");
    ASSERT_EQ(route.destination_count, 1);
    const one_key_route_destination &dest = route.destination[0];
    EXPECT_STREQ(dest.pname, "机场");
    ASSERT_EQ(dest.vias_count, 2);
    // The "viaid" of 9 inside "poiinfo" does not replace the via's own, just as the outer "pname"
    // does not reach the place fields.
    EXPECT_STREQ(dest.vias[0].viaid, "1");
    EXPECT_STREQ(dest.vias[0].pname, "加油站");
    EXPECT_STREQ(dest.vias[0].lon, "116.5");
    EXPECT_EQ(dest.vias[0].lat, nullptr);
    EXPECT_STREQ(dest.vias[1].viaid, "2");
    // Without a "poiinfo" object the place fields stay null, while the via itself still counts.
    EXPECT_EQ(dest.vias[1].pname, nullptr);
    vlox_delete_json_msg(msg);

    // An empty status text is a text, not a missing one.
    msg = parse_ok(R"({"result":""})", VLOX_MSG_MAINTAIN_STATUS);
    ASSERT_NE(msg, nullptr);
    ASSERT_NE(msg->payload.maintain_status.result, nullptr);
    EXPECT_STREQ(msg->payload.maintain_status.result, "");
    vlox_delete_json_msg(msg);

    msg = parse_ok(R"({"sumnumber":"2","result":[{"id":"C1","street":"长安街","keyword":"k"}]})",
                   VLOX_MSG_NET_CROSS_SEARCH_RES);
    ASSERT_NE(msg, nullptr);
    const net_cross_search_res &cross = msg->payload.net_cross_search_res;
    // One element was sent, so the count is 1 whatever "sumnumber" says.
    ASSERT_EQ(cross.result_count, 1);
    EXPECT_STREQ(cross.result[0].street, "长安街");
    EXPECT_EQ(cross.result[0].street_intersection, nullptr);
    vlox_delete_json_msg(msg);
}

} // namespace
