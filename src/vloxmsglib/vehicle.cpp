// Vehicle service platform messages.
//
// Common rules of the family: a list message carries its texts at the top
// level (read first, so they are kept when the list is missing) and one
// required array, whose length is its count: a missing one is "data parse
// failed", -3, and a present one always gets a block, even of no elements.
// Nested arrays get a block only when present and not empty. A block that
// cannot be allocated stops the parse with "malloc failed", -2. Some lists
// announce their length in a text of their own, which is compared with the
// array and only warned about.
#include "vehicle_records.h"
#include "vloxmsg_internal.h"

#include <cstdlib>

using vlox::fill_status;
using vlox::node;
using namespace vlox::vehicle;

// ---------------------------------------------------------------------------
// The list procedure of the family
// ---------------------------------------------------------------------------

namespace {

int32_t data_parse_failed(const char *func, int line) {
    vlox::report_at(func, line, ", data parse failed");
    return VLOX_ERR_PARSE;
}

// The count a list message announces in a text of its own, and the warning
// printed when it differs from the array's length. The team list compares
// "getnumber" ("invalid data count."), the member lists, the news list, the
// short message lists and the maintenance list "sumnumber" ("invalid member
// count."); the other lists compare nothing.
struct announced_count {
    char *const *text; // the record's text field, read before the list
    const char *warning;
};

constexpr const char *invalid_data_count = ", invalid data count.";
constexpr const char *invalid_member_count = ", invalid member count.";

// A text that was not sent (null: the key absent, JSON null, a number)
// announces nothing. A sent one is read as strtol reads a base-10 number
// (leading white space and a sign, up to the first other character; no
// digits read as 0) and compared, as the long that strtol gives, with the
// array's length: never narrowed, so a count past 32 bits still differs.
bool count_differs(const char *text, const node *arr) {
    return text && std::strtol(text, nullptr, 10) != static_cast<long>(arr->len);
}

// The list message: the payload's texts (the fields of its description
// other than its list) from `obj`, in order; then its list, the
// description's manual array, required in `obj`: its length is the count,
// the announced count is compared with it, and its block is always
// allocated and filled. `func` names the message's parse operation in the
// reports.
int32_t parse_list(const char *func, const node *obj, void *rec, const vlox::record_desc &d,
                   announced_count check = {}) {
    if (vlox::fill_record(obj, rec, d) != fill_status::ok)
        return vlox::report_malloc_failed(func, __LINE__);
    const vlox::field_desc *list = nullptr;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        if (d.fields[i].kind == vlox::field_kind::array && d.fields[i].manual)
            list = &d.fields[i];
    }
    const node *arr = list ? vlox::tree_get(obj, list->key, vlox::node_array) : nullptr;
    if (!arr)
        return data_parse_failed(func, __LINE__);
    if (check.text && count_differs(*check.text, arr))
        vlox::report_at(func, __LINE__, check.warning);
    if (vlox::fill_block_at(arr, &vlox::field_at<int32_t>(rec, list->count_off),
                            static_cast<char *>(rec) + list->offset, *list->sub) != fill_status::ok)
        return vlox::report_malloc_failed(func, __LINE__);
    return VLOX_OK;
}

void dump_banner(const char *name, const void *rec, const vlox::dump_line *lines, uint32_t n) {
    vlox::dump_record(name, vlox::dump_frame::banner, rec, lines, n);
}

template <size_t N>
void dump_banner(const char *name, const void *rec, const vlox::dump_line (&lines)[N]) {
    dump_banner(name, rec, lines, static_cast<uint32_t>(N));
}

} // namespace

// ---------------------------------------------------------------------------
// 6001: weather city list
// ---------------------------------------------------------------------------

int32_t parse_weather_city(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.weather_city, weather_city_desc);
}

void free_weather_city(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.weather_city, weather_city_desc);
}

void dump_weather_city(vlox_json_msg *msg) {
    // The city list prints its frame only.
    dump_banner(__func__, &msg->payload.weather_city, nullptr, 0);
}

// ---------------------------------------------------------------------------
// 6002: weather report
// ---------------------------------------------------------------------------

// "sumnumber" plays no part in counting.
int32_t parse_weather_info(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.weather_info, weather_info_desc);
}

void free_weather_info(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.weather_info, weather_info_desc);
}

void dump_weather_info(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.weather_info, weather_info_lines);
}

// ---------------------------------------------------------------------------
// 8001: team list
// ---------------------------------------------------------------------------

// The teams are counted against "getnumber", the teams of this message;
// "sumnumber", the teams of all messages, is only kept.
int32_t parse_team_list(const node *root, vlox_json_msg *msg) {
    team_list &rec = msg->payload.team_list;
    return parse_list(__func__, root, &rec, team_list_desc, {&rec.getnumber, invalid_data_count});
}

void free_team_list(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.team_list, team_list_desc);
}

void dump_team_list(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.team_list, team_list_lines);
}

// ---------------------------------------------------------------------------
// 8005: member list
// ---------------------------------------------------------------------------

int32_t parse_member_list(const node *root, vlox_json_msg *msg) {
    member_list &rec = msg->payload.member_list;
    return parse_list(__func__, root, &rec, member_list_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_member_list(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.member_list, member_list_desc);
}

void dump_member_list(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.member_list, member_list_lines);
}

// ---------------------------------------------------------------------------
// 8004: member locations
// ---------------------------------------------------------------------------

int32_t parse_member_loc(const node *root, vlox_json_msg *msg) {
    member_loc &rec = msg->payload.member_loc;
    return parse_list(__func__, root, &rec, member_loc_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_member_loc(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.member_loc, member_loc_desc);
}

void dump_member_loc(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.member_loc, member_loc_lines);
}

// ---------------------------------------------------------------------------
// 5001: news types
// ---------------------------------------------------------------------------

// The news type list announces no count.
int32_t parse_news_type(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.news_type, news_type_desc);
}

void free_news_type(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.news_type, news_type_desc);
}

void dump_news_type(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.news_type, news_type_lines);
}

// ---------------------------------------------------------------------------
// 5004: news
// ---------------------------------------------------------------------------

int32_t parse_news(const node *root, vlox_json_msg *msg) {
    news &rec = msg->payload.news;
    return parse_list(__func__, root, &rec, news_desc, {&rec.sumnumber, invalid_member_count});
}

void free_news(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.news, news_desc);
}

void dump_news(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.news, news_lines);
}

// ---------------------------------------------------------------------------
// 2002: short message types
// ---------------------------------------------------------------------------

int32_t parse_short_msg_type(const node *root, vlox_json_msg *msg) {
    short_msg_type &rec = msg->payload.short_msg_type;
    return parse_list(__func__, root, &rec, short_msg_type_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_short_msg_type(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.short_msg_type, short_msg_type_desc);
}

void dump_short_msg_type(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.short_msg_type, short_msg_type_lines);
}

// ---------------------------------------------------------------------------
// 2003: short message list
// ---------------------------------------------------------------------------

int32_t parse_short_msg_list(const node *root, vlox_json_msg *msg) {
    short_msg_list &rec = msg->payload.short_msg_list;
    return parse_list(__func__, root, &rec, short_msg_list_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_short_msg_list(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.short_msg_list, short_msg_list_desc);
}

void dump_short_msg_list(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.short_msg_list, short_msg_list_lines);
}

// ---------------------------------------------------------------------------
// 2004: short message detail
// ---------------------------------------------------------------------------

// Each entry's attachments are read right after its texts.
int32_t parse_short_msg_detail(const node *root, vlox_json_msg *msg) {
    short_msg_detail &rec = msg->payload.short_msg_detail;
    return parse_list(__func__, root, &rec, short_msg_detail_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_short_msg_detail(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.short_msg_detail, short_msg_detail_desc);
}

void dump_short_msg_detail(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.short_msg_detail, short_msg_detail_lines);
}

// ---------------------------------------------------------------------------
// 2005: single message attachment
// ---------------------------------------------------------------------------

// Unlike the attachments inside a detail entry, this list is the message's
// own: it is required, and an empty one still gets its block.
int32_t parse_msg_single_attach(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.msg_single_attach, msg_single_attach_desc);
}

void free_msg_single_attach(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.msg_single_attach, msg_single_attach_desc);
}

void dump_msg_single_attach(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.msg_single_attach, msg_single_attach_lines);
}

// ---------------------------------------------------------------------------
// 7001: maintenance records
// ---------------------------------------------------------------------------

int32_t parse_maintain_list(const node *root, vlox_json_msg *msg) {
    maintain_list &rec = msg->payload.maintain_list;
    return parse_list(__func__, root, &rec, maintain_list_desc,
                      {&rec.sumnumber, invalid_member_count});
}

void free_maintain_list(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.maintain_list, maintain_list_desc);
}

void dump_maintain_list(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.maintain_list, maintain_list_lines);
}

// ---------------------------------------------------------------------------
// 7002: maintenance status
// ---------------------------------------------------------------------------

// The status text is required. Without it (or when it is not a string) the
// parse fails with -3 and, alone in the family, prints nothing.
int32_t parse_maintain_status(const node *root, vlox_json_msg *msg) {
    const node *result = vlox::tree_get(root, "result", vlox::node_string);
    if (!result)
        return VLOX_ERR_PARSE;
    vlox::copy_node_text(&msg->payload.maintain_status.result, result);
    return VLOX_OK;
}

void free_maintain_status(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.maintain_status, maintain_status_desc);
}

void dump_maintain_status(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.maintain_status, maintain_status_lines);
}

// ---------------------------------------------------------------------------
// 3001: one-key route
// ---------------------------------------------------------------------------

// The route is the content of the required "Result" object: its
// navigation condition is read before its required destination list.
int32_t parse_one_key_route(const node *root, vlox_json_msg *msg) {
    const node *result = vlox::tree_get(root, "Result", vlox::node_object);
    if (!result)
        return data_parse_failed(__func__, __LINE__);
    return parse_list(__func__, result, &msg->payload.one_key_route, route_result);
}

void free_one_key_route(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.one_key_route, one_key_route_desc);
}

void dump_one_key_route(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.one_key_route, one_key_route_lines);
}

// ---------------------------------------------------------------------------
// 4001, 4002, 4003, 4004: network search results
// ---------------------------------------------------------------------------
//
// The searches announce a count in "sumnumber" but never compare it.

int32_t parse_net_key_search_res(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.net_key_search_res, net_key_search_res_desc);
}

void free_net_key_search_res(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.net_key_search_res, net_key_search_res_desc);
}

void dump_net_key_search_res(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.net_key_search_res, net_key_search_res_lines);
}

int32_t parse_net_poi_search_res(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.net_poi_search_res, net_poi_search_res_desc);
}

void free_net_poi_search_res(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.net_poi_search_res, net_poi_search_res_desc);
}

void dump_net_poi_search_res(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.net_poi_search_res, net_poi_search_res_lines);
}

int32_t parse_net_cross_search_res(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.net_cross_search_res,
                      net_cross_search_res_desc);
}

void free_net_cross_search_res(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.net_cross_search_res, net_cross_search_res_desc);
}

void dump_net_cross_search_res(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.net_cross_search_res, net_cross_search_res_lines);
}

int32_t parse_net_around_poi_search_res(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.net_around_poi_search_res,
                      net_around_poi_search_res_desc);
}

void free_net_around_poi_search_res(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.net_around_poi_search_res, net_around_poi_search_res_desc);
}

void dump_net_around_poi_search_res(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.net_around_poi_search_res, net_around_poi_search_res_lines);
}

// ---------------------------------------------------------------------------
// 2006: send to car
// ---------------------------------------------------------------------------

// "sumnumber" is kept as sent and never compared.
int32_t parse_send_to_car(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.send_to_car, send_to_car_desc);
}

void free_send_to_car(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.send_to_car, send_to_car_desc);
}

void dump_send_to_car(vlox_json_msg *msg) {
    dump_banner(__func__, &msg->payload.send_to_car, send_to_car_lines);
}
