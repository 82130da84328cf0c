// Vehicle service platform messages: their dump lines and their message
// descriptions. The records and the family's rules are described in
// vehicle_records.h; the generic walks do the rest.
//
// Every dump is framed by "===== NAME =====" and "===== end =====".
#include "vehicle_records.h"
#include "vloxmsg_internal.h"

namespace vlox::vehicle {

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

// Every record prints its fields under their own keys, in memory order, so
// the lines come from the descriptions; what each dump adds is its index
// lines ("--- item %d ---" for a list's elements, tab-indented lines for
// nested elements) and the few lines of its own.

// The elements of the top-level list, flush left.
#define ITEMS(T, count, m, lines) VLOX_LINE_ARRAY(T, count, m, "--- item ", " ---", 0, lines)

constexpr dump_line weather_info_weather_lines[] = {VLOX_LINE_FIELDS(weather_info_weather)};
constexpr dump_line weather_info_city_lines[] = {
    VLOX_LINE_FIELDS(weather_info_city),
    VLOX_LINE_ARRAY(weather_info_city, weathers_count, weathers, "\t--- Attachment ", " ---", 1,
                    weather_info_weather_lines),
};
constexpr dump_line weather_info_lines[] = {
    VLOX_LINE_FIELDS_OF(weather_info, weather_info_desc),
    ITEMS(weather_info, result_count, result, weather_info_city_lines),
};

constexpr dump_line team_lines[] = {VLOX_LINE_FIELDS(team_list_team)};
constexpr dump_line team_list_lines[] = {
    VLOX_LINE_FIELDS_OF(team_list, team_list_desc),
    ITEMS(team_list, teams_count, teams, team_lines),
};

constexpr dump_line member_lines[] = {VLOX_LINE_FIELDS(member_list_member)};
constexpr dump_line member_list_lines[] = {
    VLOX_LINE_FIELDS_OF(member_list, member_list_desc),
    ITEMS(member_list, members_count, members, member_lines),
};

constexpr dump_line member_loc_member_lines[] = {VLOX_LINE_FIELDS(member_loc_member)};
constexpr dump_line member_loc_lines[] = {
    VLOX_LINE_FIELDS_OF(member_loc, member_loc_desc),
    ITEMS(member_loc, members_count, members, member_loc_member_lines),
};

// The news type list has no texts of its own; its count comes first.
constexpr dump_line news_type_item_lines[] = {VLOX_LINE_FIELDS(news_type_item)};
constexpr dump_line news_type_lines[] = {
    VLOX_LINE_INT_AS(news_type, newstype_count, "type count"),
    ITEMS(news_type, newstype_count, newstype, news_type_item_lines),
};

constexpr dump_line news_item_lines[] = {VLOX_LINE_FIELDS(news_item)};
constexpr dump_line news_lines[] = {
    VLOX_LINE_FIELDS_OF(news, news_desc),
    ITEMS(news, news_count, news, news_item_lines),
};

constexpr dump_line short_msg_type_item_lines[] = {VLOX_LINE_FIELDS(short_msg_type_item)};
constexpr dump_line short_msg_type_lines[] = {
    VLOX_LINE_FIELDS_OF(short_msg_type, short_msg_type_desc),
    ITEMS(short_msg_type, mesgtypes_count, mesgtypes, short_msg_type_item_lines),
};

constexpr dump_line short_msg_list_item_lines[] = {VLOX_LINE_FIELDS(short_msg_list_item)};
constexpr dump_line short_msg_list_lines[] = {
    VLOX_LINE_FIELDS_OF(short_msg_list, short_msg_list_desc),
    ITEMS(short_msg_list, messages_count, messages, short_msg_list_item_lines),
};

// Inside a detail entry the attachments are tab-indented under their own
// index lines; in a single message's list (2005) they are flush left.
constexpr dump_line attachment_lines[] = {VLOX_LINE_FIELDS(msg_attachment)};
constexpr dump_line short_msg_detail_item_lines[] = {
    VLOX_LINE_FIELDS(short_msg_detail_item),
    VLOX_LINE_ARRAY(short_msg_detail_item, message_multimedia_body_count, message_multimedia_body,
                    "\t--- Attachment ", " ---", 1, attachment_lines),
};
constexpr dump_line short_msg_detail_lines[] = {
    VLOX_LINE_FIELDS_OF(short_msg_detail, short_msg_detail_desc),
    ITEMS(short_msg_detail, messages_count, messages, short_msg_detail_item_lines),
};

constexpr dump_line msg_single_attach_lines[] = {
    VLOX_LINE_FIELDS_OF(msg_single_attach, msg_single_attach_desc),
    ITEMS(msg_single_attach, message_multimedia_body_count, message_multimedia_body,
          attachment_lines),
};

constexpr dump_line check_item_lines[] = {VLOX_LINE_FIELDS(maintain_check_item)};
constexpr dump_line maintain_record_lines[] = {
    VLOX_LINE_FIELDS(maintain_record),
    VLOX_LINE_ARRAY(maintain_record, check_content_count, check_content, "\t--- check contents ",
                    " ---", 1, check_item_lines),
};
constexpr dump_line maintain_list_lines[] = {
    VLOX_LINE_FIELDS_OF(maintain_list, maintain_list_desc),
    ITEMS(maintain_list, maintainRecords_count, maintainRecords, maintain_record_lines),
};

constexpr dump_line maintain_status_lines[] = {
    VLOX_LINE_FIELDS_OF(maintain_status, maintain_status_desc),
};

// A destination's place fields flush left, a via's (its id, then the
// fields of its "poiinfo") tab-indented.
constexpr dump_line via_lines[] = {VLOX_LINE_FIELDS(one_key_route_via)};
constexpr dump_line destination_lines[] = {
    VLOX_LINE_FIELDS(one_key_route_destination),
    VLOX_LINE_ARRAY(one_key_route_destination, vias_count, vias, "\t--- vias ", " ---", 1,
                    via_lines),
};
constexpr dump_line one_key_route_lines[] = {
    VLOX_LINE_FIELDS_OF(one_key_route, one_key_route_desc),
    ITEMS(one_key_route, destination_count, destination, destination_lines),
};

constexpr dump_line poi_lines[] = {VLOX_LINE_FIELDS(net_search_poi)};
constexpr dump_line cross_lines[] = {VLOX_LINE_FIELDS(net_search_cross)};
constexpr dump_line net_key_search_res_lines[] = {
    VLOX_LINE_FIELDS_OF(net_key_search_res, net_key_search_res_desc),
    ITEMS(net_key_search_res, result_count, result, poi_lines),
};
constexpr dump_line net_poi_search_res_lines[] = {
    VLOX_LINE_FIELDS_OF(net_poi_search_res, net_poi_search_res_desc),
    ITEMS(net_poi_search_res, result_count, result, poi_lines),
};
constexpr dump_line net_cross_search_res_lines[] = {
    VLOX_LINE_FIELDS_OF(net_cross_search_res, net_cross_search_res_desc),
    ITEMS(net_cross_search_res, result_count, result, cross_lines),
};
constexpr dump_line net_around_poi_search_res_lines[] = {
    VLOX_LINE_FIELDS_OF(net_around_poi_search_res, net_around_poi_search_res_desc),
    ITEMS(net_around_poi_search_res, result_count, result, poi_lines),
};

constexpr dump_line send_to_car_item_lines[] = {VLOX_LINE_FIELDS(send_to_car_item)};
constexpr dump_line send_to_car_lines[] = {
    VLOX_LINE_FIELDS_OF(send_to_car, send_to_car_desc),
    ITEMS(send_to_car, sendtocar_body_count, sendtocar_body, send_to_car_item_lines),
};

#undef ITEMS

} // namespace

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// The weather city list prints its frame only.
const message_desc weather_city_message = message(weather_city_desc, family, dump_frame::banner);
const message_desc weather_info_message =
    message(weather_info_desc, family, dump_frame::banner, weather_info_lines);
const message_desc team_list_message =
    message(team_list_desc, family, dump_frame::banner, team_list_lines);
const message_desc member_list_message =
    message(member_list_desc, family, dump_frame::banner, member_list_lines);
const message_desc member_loc_message =
    message(member_loc_desc, family, dump_frame::banner, member_loc_lines);
const message_desc news_type_message =
    message(news_type_desc, family, dump_frame::banner, news_type_lines);
const message_desc news_message = message(news_desc, family, dump_frame::banner, news_lines);
const message_desc short_msg_type_message =
    message(short_msg_type_desc, family, dump_frame::banner, short_msg_type_lines);
const message_desc short_msg_list_message =
    message(short_msg_list_desc, family, dump_frame::banner, short_msg_list_lines);
const message_desc short_msg_detail_message =
    message(short_msg_detail_desc, family, dump_frame::banner, short_msg_detail_lines);
const message_desc msg_single_attach_message =
    message(msg_single_attach_desc, family, dump_frame::banner, msg_single_attach_lines);
const message_desc maintain_list_message =
    message(maintain_list_desc, family, dump_frame::banner, maintain_list_lines);
const message_desc maintain_status_message =
    message(maintain_status_desc, family, dump_frame::banner, maintain_status_lines);
const message_desc one_key_route_message =
    message(one_key_route_desc, family, dump_frame::banner, one_key_route_lines);
const message_desc net_key_search_res_message =
    message(net_key_search_res_desc, family, dump_frame::banner, net_key_search_res_lines);
const message_desc net_poi_search_res_message =
    message(net_poi_search_res_desc, family, dump_frame::banner, net_poi_search_res_lines);
const message_desc net_cross_search_res_message =
    message(net_cross_search_res_desc, family, dump_frame::banner, net_cross_search_res_lines);
const message_desc net_around_poi_search_res_message = message(
    net_around_poi_search_res_desc, family, dump_frame::banner, net_around_poi_search_res_lines);
const message_desc send_to_car_message =
    message(send_to_car_desc, family, dump_frame::banner, send_to_car_lines);

} // namespace vlox::vehicle
