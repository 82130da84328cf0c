// ABI layout of the public records, on the platform the test is built for.
//
// Every record of vloxmsg.h is listed below once, field by field, with the
// kind of each field. The expected offset of every field, the size and the
// alignment of every record and of the envelope are computed from those
// kinds and the platform's pointer and int32_t size and alignment, and
// compared with what the compiler makes of the header. The lists are also
// compared, name by name, with the header's text, so a field added,
// removed, renamed, moved or retyped there fails this test until the list
// is updated too.
#include "messages.h"
#include "vloxmsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Text: char *. Int: int32_t. Count: the int32_t element count of a block.
// Block: pointer to an element block. Rec: an embedded record.
enum class Kind { Text, Int, Count, Block, Rec };

// One line of a record's list. The kind is written by hand and leads to the expected layout, while
// offset and size come from the compiler, so the tests compare two independent sources.
struct Field {
    // The member's spelling, made by the macros below, which is what gets compared with the
    // header's text.
    const char *name;
    Kind kind;
    // Null for the other kinds. shape_of looks the name up with find_record, so the embedded
    // record needs a list of its own.
    const char *record; // the embedded record, for Kind::Rec
    size_t offset;      // offset and size as the compiler lays them out
    size_t size;
};

// A public record as listed by hand, together with the size and alignment the compiler gives it.
struct Record {
    const char *name;
    bool paged; // total_page, current_page, total_count stand between count and block
    // In declaration order, which matters: place turns the order into offsets, and the names are
    // compared with the header as a sequence.
    std::vector<Field> fields;
    size_t size; // as the compiler lays it out
    size_t align;
};

// F and E expand to calls of this function, so its parameter order has to stay in step with both
// macros.
Field field(const char *name, Kind kind, const char *record, size_t offset, size_t size) {
    return Field{name, kind, record, offset, size};
}

// R is the alias that RECORD sets up around its arguments, so F and E work only inside a RECORD.
// The name and the compiler's figures come from the same m and cannot drift apart.
#define F(m, k) field(#m, Kind::k, nullptr, offsetof(R, m), sizeof(R::m))
// T serves only as the name to look up later; the size is taken from the member itself. Naming a
// record of another size therefore shows up when the two are compared.
#define E(m, T) field(#m, Kind::Rec, #T, offsetof(R, m), sizeof(R::m))
// A lambda called on the spot gives each record its own scope, so every use can define R afresh.
// The field list passes through the variable arguments because it contains commas.
#define RECORD(T, paged, ...)                                                                      \
    [] {                                                                                           \
        using R = T;                                                                               \
        return Record{#T, paged, {__VA_ARGS__}, sizeof(R), alignof(R)};                            \
    }()

// The records in the order of the header; the envelope is checked apart.
const std::vector<Record> &records() {
    // Built on the first call and kept unchanged until the program ends, so the pointers
    // find_record returns into it stay valid. The order of the records is for the reader only: the
    // comparison with the header goes through maps keyed by name.
    static const std::vector<Record> all = {
        RECORD(weather_city_city, false, F(id, Text), F(city_name, Text), F(city_code, Text)),
        RECORD(weather_city_prov, false, F(id, Text), F(prov_name, Text), F(prov_code, Text),
               F(citys_count, Count), F(citys, Block)),
        RECORD(weather_city, false, F(Result_count, Count), F(Result, Block)),
        RECORD(weather_info_weather, false, F(id, Text), F(weather_date, Text),
               F(weather_time, Text), F(weather_code, Text), F(weatherstatus, Text),
               F(temperature, Text), F(winddirection, Text), F(windstrenth, Text)),
        RECORD(weather_info_city, false, F(city_code, Text), F(weathers_count, Count),
               F(weathers, Block)),
        RECORD(weather_info, false, F(sumnumber, Text), F(result_count, Count), F(result, Block)),
        RECORD(team_list_team, false, F(team_id, Text), F(team_name, Text), F(promoter, Text),
               F(intendnum, Text), F(havenum, Text), F(intro, Text), F(team_status, Text)),
        RECORD(team_list, false, F(sumnumber, Text), F(getnumber, Text), F(teams_count, Count),
               F(teams, Block)),
        RECORD(member_list_member, false, F(member_id, Text), F(member_name, Text),
               F(member_sex, Text), F(member_sate, Text), F(member_ident, Text),
               F(member_phone, Text), F(member_lon, Text), F(member_lat, Text)),
        RECORD(member_list, false, F(sumnumber, Text), F(members_count, Count), F(members, Block)),
        RECORD(member_loc_member, false, F(member_id, Text), F(nickname, Text),
               F(member_sate, Text), F(member_lon, Text), F(member_lat, Text)),
        RECORD(member_loc, false, F(sumnumber, Text), F(members_count, Count), F(members, Block)),
        RECORD(news_type_item, false, F(id, Text), F(typename_, Text), F(amount, Text),
               F(status, Text)),
        RECORD(news_type, false, F(newstype_count, Count), F(newstype, Block)),
        RECORD(news_item, false, F(id, Text), F(title, Text), F(content, Text), F(news_time, Text)),
        RECORD(news, false, F(sumnumber, Text), F(news_count, Count), F(news, Block)),
        RECORD(send_to_car_item, false, F(content, Text), F(lon, Text), F(lat, Text),
               F(time, Text)),
        RECORD(send_to_car, false, F(sumnumber, Text), F(sendtocar_body_count, Count),
               F(sendtocar_body, Block)),
        RECORD(short_msg_type_item, false, F(mesgtype_id, Text), F(mesgtype_title, Text),
               F(mesgtype_type, Text)),
        RECORD(short_msg_type, false, F(sumnumber, Text), F(mesgtypes_count, Count),
               F(mesgtypes, Block)),
        RECORD(short_msg_list_item, false, F(message_id, Text), F(message_title, Text),
               F(message_type, Text), F(message_type_detail, Text), F(message_from, Text),
               F(publish_time, Text), F(message_read, Text)),
        RECORD(short_msg_list, false, F(sumnumber, Text), F(messages_count, Count),
               F(messages, Block)),
        RECORD(msg_attachment, false, F(message_multimedia_id, Text),
               F(message_multimedia_name, Text), F(message_multimedia_type, Text),
               F(message_multimedia_length, Text), F(message_multimedia, Text)),
        RECORD(short_msg_detail_item, false, F(message_id, Text), F(message_title, Text),
               F(message_from, Text), F(publish_time, Text), F(message_type, Text),
               F(message_type_detail, Text), F(message_body, Text), F(obtainType, Text),
               F(message_multimedia_body_count, Count), F(message_multimedia_body, Block)),
        RECORD(short_msg_detail, false, F(sumnumber, Text), F(messages_count, Count),
               F(messages, Block)),
        RECORD(msg_single_attach, false, F(message_id, Text),
               F(message_multimedia_body_count, Count), F(message_multimedia_body, Block)),
        RECORD(maintain_check_item, false, F(content_key, Text), F(content_value, Text),
               F(content_cost, Text)),
        RECORD(maintain_record, false, F(id, Text), F(maintain_date, Text), F(maintain_km, Text),
               F(dealer_name, Text), F(check_cost, Text), F(check_status, Text),
               F(check_content_count, Count), F(check_content, Block)),
        RECORD(maintain_list, false, F(sumnumber, Text), F(maintainRecords_count, Count),
               F(maintainRecords, Block)),
        RECORD(maintain_status, false, F(result, Text)),
        RECORD(one_key_route_via, false, F(viaid, Text), F(pname, Text), F(lon, Text), F(lat, Text),
               F(tel, Text), F(address, Text)),
        RECORD(one_key_route_destination, false, F(pname, Text), F(lon, Text), F(lat, Text),
               F(tel, Text), F(address, Text), F(vias_count, Count), F(vias, Block)),
        RECORD(one_key_route, false, F(navicondition, Text), F(destination_count, Count),
               F(destination, Block)),
        RECORD(net_search_poi, false, F(id, Text), F(keyword, Text), F(tel, Text), F(address, Text),
               F(lon, Text), F(lat, Text)),
        RECORD(net_search_cross, false, F(id, Text), F(street, Text), F(street_intersection, Text),
               F(lon, Text), F(lat, Text)),
        RECORD(net_key_search_res, false, F(sumnumber, Text), F(result_count, Count),
               F(result, Block)),
        RECORD(net_poi_search_res, false, F(sumnumber, Text), F(result_count, Count),
               F(result, Block)),
        RECORD(net_cross_search_res, false, F(sumnumber, Text), F(result_count, Count),
               F(result, Block)),
        RECORD(net_around_poi_search_res, false, F(sumnumber, Text), F(result_count, Count),
               F(result, Block)),
        RECORD(t7q_header, false, F(requestID, Text), F(time, Text), F(resCode, Text),
               F(resMsg, Text)),
        RECORD(t7q_news_channel_item, false, F(channelId, Text), F(name, Text)),
        RECORD(t7q_news_channel, false, E(header, t7q_header), F(totalNum, Count),
               F(channelList, Block)),
        RECORD(t7q_news_part, false, F(height, Text), F(width, Text), F(url, Text), F(text, Text)),
        RECORD(t7q_news_image, false, F(height, Text), F(width, Text), F(url, Text)),
        RECORD(t7q_news_item, false, F(channelId, Text), F(channelName, Text), F(content, Text),
               F(desc, Text), F(allList_count, Count), F(allList, Block), F(imageurls_count, Count),
               F(imageurls, Block), F(pubDate, Text), F(source, Text), F(title, Text)),
        RECORD(t7q_news_page, false, F(allNum, Text), F(allPages, Text), F(currentPage, Text),
               F(contentlist_count, Count), F(contentlist, Block)),
        RECORD(t7q_news, false, E(header, t7q_header), E(page, t7q_news_page)),
        RECORD(t7q_weather_city_item, false, F(prov, Text), F(city, Text), F(area_code, Text)),
        RECORD(t7q_weather_city, false, E(header, t7q_header), F(cityList_count, Count),
               F(cityList, Block)),
        RECORD(t7q_search_weather_city, false, E(header, t7q_header), F(cityList_count, Count),
               F(cityList, Block)),
        RECORD(t7q_weather_current_city, false, E(header, t7q_header), F(cityList_count, Count),
               F(cityList, Block)),
        RECORD(t7q_weather_forecast, false, F(date, Text), F(max, Text), F(min, Text),
               F(code_d, Text), F(txt_d, Text)),
        RECORD(t7q_weather, false, E(header, t7q_header), F(city, Text), F(date, Text),
               F(time, Text), F(weather_id, Text), F(weather, Text), F(temp, Text), F(l_tmp, Text),
               F(h_tmp, Text), F(wind_direct, Text), F(wind_power, Text), F(air_quality, Text),
               F(aqi, Text), F(co, Text), F(no2, Text), F(o3, Text), F(pm10, Text), F(pm25, Text),
               F(so2, Text), F(sr, Text), F(ss, Text), F(spd, Text), F(fl, Text), F(hum, Text),
               F(pres, Text), F(vis, Text), F(pop, Text), F(pcpn, Text),
               F(weatherlist_count, Count), F(weatherlist, Block)),
        RECORD(xm_common_data, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(retData, Block)),
        RECORD(xm_common_page_data, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_category, false, F(category_name, Text), F(cover_url_large, Text),
               F(cover_url_middle, Text), F(cover_url_small, Text), F(id, Int)),
        RECORD(xm_categories_list, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(retData, Block)),
        RECORD(xm_tag, false, F(tag_name, Text)),
        RECORD(xm_tag_list, false, F(interfaceGroup, Text), F(resultCode, Text), F(resultMsg, Text),
               F(retData_count, Count), F(retData, Block)),
        RECORD(xm_album, false, F(id, Int), F(album_title, Text), F(cover_url_middle, Text),
               F(cover_url_large, Text), F(cover_url_small, Text), F(album_tags, Text),
               F(album_intro, Text)),
        RECORD(xm_albums_list, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_subordinated_album, false, F(album_title, Text), F(cover_url_large, Text),
               F(cover_url_middle, Text), F(cover_url_small, Text), F(id, Int)),
        RECORD(xm_browse_track, false, F(cover_url_large, Text), F(cover_url_middle, Text),
               F(cover_url_small, Text), F(duration, Int),
               E(subordinated_album, xm_subordinated_album), F(id, Int), F(track_title, Text)),
        RECORD(xm_albums_browse, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_province, false, F(province_name, Text), F(province_code, Int), F(id, Int)),
        RECORD(xm_live_province, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(retData, Block)),
        RECORD(xm_city, false, F(id, Int), F(city_name, Text), F(city_code, Int)),
        RECORD(xm_live_city, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(retData, Block)),
        RECORD(xm_radio, false, F(cover_url_large, Text), F(cover_url_small, Text),
               F(program_name, Text), F(radio_name, Text), F(id, Int)),
        RECORD(xm_live_radio_of_city, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_current_radio_info, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(radio_name, Text), F(rate64TsUrl, Text),
               F(cover_url_large, Text), F(cover_url_small, Text), F(rate24AacUrl, Text),
               F(rate24TsUrl, Text), F(rate64AacUrl, Text), F(scheduleId, Text),
               F(program_name, Text), F(radio_desc, Text), F(kind, Text), F(id, Int)),
        RECORD(xm_rank_item, false, F(content_type, Text), F(title, Text), F(id, Int)),
        RECORD(xm_rank, false, F(rank_title, Text), F(cover_url, Text), F(rank_content_type, Text),
               F(rank_sub_title, Text), F(rank_first_item_title, Text),
               F(index_rank_items_count, Count), F(index_rank_items, Block),
               F(rank_period_type, Text), F(rank_key, Text), F(category_id, Int),
               F(rank_first_item_id, Int), F(rank_item_num, Int), F(rank_order_num, Int),
               F(rank_type, Int)),
        RECORD(xm_rank_list, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(retData, Block)),
        RECORD(xm_rank_album_item, false, F(album_intro, Text), F(album_tags, Text),
               F(album_title, Text), F(cover_url_middle, Text), F(include_track_count, Int),
               F(id, Int)),
        RECORD(xm_rank_album, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_search_album, false, F(album_intro, Text), F(album_tags, Text),
               F(album_title, Text), F(cover_url_large, Text), F(cover_url_middle, Text),
               F(cover_url_small, Text), F(include_track_count, Int), F(id, Int)),
        RECORD(xm_search_albums, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_search_track_album, false, F(id, Int), F(album_title, Text)),
        RECORD(xm_search_track, false, F(track_title, Text), F(track_tags, Text),
               F(track_intro, Text), F(cover_url_large, Text), F(cover_url_middle, Text),
               F(cover_url_small, Text), F(duration, Int), F(id, Int),
               E(subordinated_album, xm_search_track_album)),
        RECORD(xm_search_tracks, true, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(retData_count, Count), F(total_page, Int),
               F(current_page, Int), F(total_count, Int), F(retData, Block)),
        RECORD(xm_play_progress, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(currPos, Text), F(percent, Text)),
        RECORD(xm_announcer, false, F(id, Text), F(avatar_url, Text), F(nickname, Text),
               F(kind, Text)),
        RECORD(xm_track_play_started, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(id, Text), F(track_title, Text), F(track_tags, Text),
               F(track_intro, Text), F(cover_url_large, Text), F(cover_url_middle, Text),
               F(cover_url_small, Text), F(duration, Text), E(announcer, xm_announcer)),
        RECORD(xm_play_status, false, F(interfaceGroup, Text), F(resultCode, Text),
               F(resultMsg, Text), F(playerState, Text)),
        RECORD(baidu_header, false, F(taskId, Int), F(resCode, Int), F(resMsg, Text)),
        RECORD(baidu_music_item, false, F(mAlbumId, Text), F(mAlbumTitle, Text), F(mArtist, Text),
               F(mFileDuration, Text), F(mId, Text), F(mPicBig, Text), F(mPicPremium, Text),
               F(mPicSmall, Text), F(mTitle, Text)),
        RECORD(baidu_music_list, false, E(header, baidu_header), F(mCount, Int),
               F(mItems_count, Count), F(mItems, Block)),
        RECORD(baidu_play_cb, false, E(header, baidu_header), F(usable, Int), F(currentIndex, Int),
               F(durationData, Int)),
        RECORD(baidu_player_status, false, E(header, baidu_header), F(status, Int)),
        RECORD(baidu_play_position, false, E(header, baidu_header), F(position, Int)),
        RECORD(baidu_play_progress, false, E(header, baidu_header), F(playedTime, Int)),
        RECORD(baidu_play_freecnt, false, E(header, baidu_header), F(freeCnt, Text)),
    };
    return all;
}

#undef F
#undef E
#undef RECORD

// Returns null for a name that has no list. Callers have to test for that and report it, since it
// means a list is missing and not that a layout differs.
const Record *find_record(const std::string &name) {
    for (const Record &r : records())
        if (name == r.name)
            return &r;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Layout calculator: C's rules for a struct of fields of known size and
// alignment, with the platform's sizes.

struct Shape {
    size_t size;
    size_t align;
};

// Rounds n up to the next multiple of a, leaving exact multiples alone: align_up(12, 8) is 19 / 8
// * 8 = 16 in integer division, and align_up(16, 8) is 23 / 8 * 8 = 16. a must not be zero.
constexpr size_t align_up(size_t n, size_t a) {
    return (n + a - 1) / a * a;
}

// Taken from the platform and not written as numbers, so the same lists serve builds with 4-byte
// and with 8-byte pointers.
constexpr Shape text_shape{sizeof(char *), alignof(char *)};
constexpr Shape block_shape{sizeof(void *), alignof(void *)};
// Used for both Int and Count. The two kinds differ only in what the count and block test demands
// of them.
constexpr Shape int_shape{sizeof(int32_t), alignof(int32_t)};

// The result of placing a row of parts: the shape of the whole, and one offset per part in the
// order given, so offsets[i] belongs to fields[i].
struct Computed {
    Shape shape;
    std::vector<size_t> offsets;
};

// Declared ahead because shape_of and compute call each other: an embedded record's shape is found
// by computing that record first.
Computed compute(const Record &r);

// Gives the size and alignment a field should have, judged by its kind alone and never by the
// compiler's figures in the Field. The recursion through embedded records ends because a struct
// cannot contain itself by value.
Shape shape_of(const Field &f) {
    switch (f.kind) {
    case Kind::Text:
        return text_shape;
    case Kind::Int:
    case Kind::Count:
        return int_shape;
    case Kind::Block:
        return block_shape;
    // The one kind without a fixed shape; it leaves the switch for the lookup below.
    case Kind::Rec:
        break;
    }
    const Record *nested = find_record(f.record);
    if (nested == nullptr) {
        // ASSERT macros need a function that returns nothing, so the failure is recorded and the
        // function goes on.
        ADD_FAILURE() << "no list for embedded record " << f.record;
        // A neutral shape: it takes no room, and alignment 1 forces no padding and keeps align_up
        // from dividing by zero.
        return {0, 1};
    }
    // The nested size already includes its trailing padding, as in C, where a following field
    // cannot move into it.
    return compute(*nested).shape;
}

// Places shapes one after the other; the whole is padded to its alignment.
Computed place(const std::vector<Shape> &shapes) {
    // Starts empty with alignment 1, the weakest there is. For weather_city_prov with 8-byte
    // pointers and a 4-byte int32_t, the three texts go to 0, 8 and 16, the count to 24, and the
    // block moves from 28 to 32, giving size 40 and alignment 8.
    Computed c{{0, 1}, {}};
    for (const Shape &s : shapes) {
        // Padding goes in front of the part that needs it, so this must happen before the offset
        // is recorded, and the part's own size is added only after that.
        c.shape.size = align_up(c.shape.size, s.align);
        c.offsets.push_back(c.shape.size);
        c.shape.size += s.size;
        // The whole is as strictly aligned as its strictest part.
        c.shape.align = std::max(c.shape.align, s.align);
    }
    // Trailing padding keeps the next element of an array aligned. With 8-byte pointers
    // baidu_player_status has a 16-byte header and a 4-byte status, so 20 bytes are rounded up to
    // 24.
    c.shape.size = align_up(c.shape.size, c.shape.align);
    return c;
}

// Works out a record's layout from its kinds only. The offset, size and align stored in the list
// are not read here, which keeps the comparison in the tests meaningful.
Computed compute(const Record &r) {
    std::vector<Shape> shapes;
    for (const Field &f : r.fields)
        shapes.push_back(shape_of(f));
    return place(shapes);
}

// ---------------------------------------------------------------------------
// The envelope's payload union.

using Payload = decltype(vlox_json_msg::payload);

// A member of the payload union as the compiler sees it. The expected shape is found through the
// name, which is also the name of a listed record.
struct Member {
    const char *name;
    size_t offset;
    size_t size;
    bool is_record; // declared with the record type of its name
};

template <class M, class T>
Member member(const char *name, size_t offset) {
    return Member{name, offset, sizeof(M), std::is_same<M, T>::value};
}

// The payload union's members: one for each row of the message list, named
// like its record.
#define P(type, constant, family, prefix, name, what)                                              \
    member<decltype(Payload::prefix##name), prefix##name>(#prefix #name,                           \
                                                          offsetof(Payload, prefix##name)),

const std::vector<Member> &payload_members() {
    static const std::vector<Member> all = {VLOX_MESSAGES(P)};
    return all;
}

#undef P

// ---------------------------------------------------------------------------
// The header's text: the member names of every "typedef struct NAME {",
// in order (C++'s branch of a preprocessor conditional; for the envelope
// the union's members, then payload and msg_type).

std::map<std::string, std::vector<std::string>> header_members() {
    std::ifstream in(VLOXMSG_HEADER);
    // A file that cannot be opened only records a failure here. The loop then reads nothing and
    // the map comes back empty, which the calling test catches by looking for the envelope.
    EXPECT_TRUE(in.good()) << "cannot read " << VLOXMSG_HEADER;
    // Tied to the start of the line and to single blanks, so the header has to keep writing its
    // definitions in exactly this form to be seen.
    const std::regex open(R"(^typedef struct (\w+) \{)");
    // Takes the last word before the closing semicolon, leaving out an array bound: "char *id;"
    // gives id and "int x[4];" gives x. Only one name is taken per line, so the header must
    // declare one member per line.
    const std::regex member(R"((\w+)(\[\w*\])?;$)");
    std::map<std::string, std::vector<std::string>> out;
    // current is the name of the struct being read and is empty between structs; it decides
    // whether a line counts at all.
    std::string line, current;
    bool skipping = false;
    while (std::getline(in, line)) {
        // Comments go first, because removing one at the end of a line can leave blanks that the
        // next step strips. The match is the shortest possible, so two comments on a line do not
        // swallow the member between them. A comment that spans lines is not recognised.
        line = std::regex_replace(line, std::regex(R"(/\*.*?\*/)"), "");
        // The member pattern wants the semicolon at the very end of the line, so trailing blanks
        // would hide a member.
        line = std::regex_replace(line, std::regex(R"(\s+$)"), "");
        std::smatch m;
        if (std::regex_search(line, m, open)) {
            current = m[1];
            // Creates the entry even if no member follows, so a struct whose members were not
            // recognised still shows up in the comparison.
            out[current];
        } else if (current.empty()) {
            // Includes, macros, functions and whatever else stands between the structs is passed
            // over.
            continue;
        } else if (line.rfind("} " + current + ";", 0) == 0) {
            // Only a closing line that repeats the struct's own name ends it. The "} payload;"
            // inside the envelope does not, so it falls through to the member pattern and adds
            // payload after the union's members.
            current.clear();
        } else if (line.rfind("#else", 0) == 0) {
            // Everything from #else to #endif is left out, so C++'s branch has to come first in
            // the header. One flag is enough only while conditionals inside a struct are not
            // nested.
            skipping = true;
        } else if (line.rfind("#endif", 0) == 0) {
            skipping = false;
        } else if (!skipping && line.rfind("#", 0) != 0 && std::regex_search(line, m, member)) {
            // Appended in the order of the text, so a member that was moved is noticed as well as
            // one that was renamed.
            out[current].push_back(m[1]);
        }
    }
    return out;
}

// Keeps the list's order, to be compared with what header_members collects for the same record.
std::vector<std::string> names_of(const Record &r) {
    std::vector<std::string> names;
    for (const Field &f : r.fields)
        names.push_back(f.name);
    return names;
}

// ---------------------------------------------------------------------------

TEST(Layout, ListsMatchTheHeaderText) {
    auto header = header_members();
    ASSERT_TRUE(header.count("vlox_json_msg"));
    std::vector<std::string> envelope;
    for (const Member &m : payload_members())
        envelope.push_back(m.name);
    envelope.push_back("payload");
    envelope.push_back("msg_type");
    EXPECT_EQ(header["vlox_json_msg"], envelope);
    header.erase("vlox_json_msg");

    std::map<std::string, std::vector<std::string>> listed;
    for (const Record &r : records())
        EXPECT_TRUE(listed.emplace(r.name, names_of(r)).second) << r.name << " listed twice";
    EXPECT_EQ(header, listed);
}

TEST(Layout, FieldsSitWhereTheirKindsPutThem) {
    for (const Record &r : records()) {
        // The expected side, from the kinds; the fields of r hold the compiler's side.
        const Computed c = compute(r);
        for (size_t i = 0; i < r.fields.size(); ++i) {
            const Field &f = r.fields[i];
            // A wrong kind, a missing field or a swapped pair usually shows here first, as the
            // offsets of the fields after it shift too.
            EXPECT_EQ(f.offset, c.offsets[i]) << r.name << "." << f.name;
            // An embedded record is stored inline, not behind a pointer.
            EXPECT_EQ(f.size, shape_of(f).size) << r.name << "." << f.name;
        }
        // A member added at the end moves no offset, so the size is checked as well. If it fits
        // into trailing padding, such as a second int32_t after baidu_player_status's status with
        // 8-byte pointers, the size stays the same too, and only the comparison of names catches
        // it.
        EXPECT_EQ(r.size, c.shape.size) << r.name;
        EXPECT_EQ(r.align, c.shape.align) << r.name;
    }
}

TEST(Layout, EveryCountStandsDirectlyBeforeItsBlock) {
    const std::vector<std::string> paging = {"total_page", "current_page", "total_count"};
    size_t blocks = 0;
    for (const Record &r : records()) {
        for (size_t i = 0; i < r.fields.size(); ++i) {
            const Field &block = r.fields[i];
            if (block.kind != Kind::Block)
                continue;
            ++blocks;
            const size_t between = r.paged ? paging.size() : 0;
            ASSERT_GE(i, between + 1) << r.name << "." << block.name;
            const Field &count = r.fields[i - between - 1];
            EXPECT_EQ(count.kind, Kind::Count) << r.name << "." << block.name;
            for (size_t k = 0; k < between; ++k) {
                const Field &f = r.fields[i - between + k];
                EXPECT_EQ(f.name, paging[k]) << r.name;
                EXPECT_EQ(f.offset, count.offset + (k + 1) * sizeof(int32_t)) << r.name;
            }
            EXPECT_EQ(block.offset,
                      align_up(count.offset + (between + 1) * sizeof(int32_t), alignof(void *)))
                << r.name << "." << block.name;
        }
    }
    size_t counts = 0;
    for (const Record &r : records())
        counts += std::count_if(r.fields.begin(), r.fields.end(),
                                [](const Field &f) { return f.kind == Kind::Count; });
    EXPECT_EQ(counts, blocks);
    EXPECT_GT(blocks, 0u);
}

TEST(Layout, EnvelopeStartsWithThePayloadRecord) {
    EXPECT_EQ(offsetof(vlox_json_msg, payload), 0u);
    std::vector<Shape> members;
    for (const Member &m : payload_members()) {
        EXPECT_TRUE(m.is_record) << m.name;
        EXPECT_EQ(m.offset, 0u) << m.name;
        const Record *r = find_record(m.name);
        if (r == nullptr) {
            ADD_FAILURE() << "no list for payload record " << m.name;
            continue;
        }
        const Shape s = compute(*r).shape;
        EXPECT_EQ(m.size, s.size) << m.name;
        members.push_back(s);
    }
    Shape payload{0, 1};
    for (const Shape &s : members) {
        payload.size = std::max(payload.size, s.size);
        payload.align = std::max(payload.align, s.align);
    }
    payload.size = align_up(payload.size, payload.align);
    EXPECT_EQ(sizeof(Payload), payload.size);
    EXPECT_EQ(alignof(Payload), payload.align);

    const Computed envelope = place({payload, int_shape});
    EXPECT_EQ(offsetof(vlox_json_msg, msg_type), envelope.offsets[1]);
    EXPECT_EQ(sizeof(vlox_json_msg::msg_type), int_shape.size);
    EXPECT_EQ(sizeof(vlox_json_msg), envelope.shape.size);
    EXPECT_EQ(alignof(vlox_json_msg), envelope.shape.align);
}

} // namespace
