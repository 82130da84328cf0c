// The record descriptions of the vehicle service platform messages, with
// their rules, and how the family reports its failures: constant data only,
// in namespace vlox::vehicle (the desc_of<T> specializations in vlox). The
// generic walks read, release and dump the records by them (vehicle.cpp
// holds the messages' dump lines); the dispatch table (frame.cpp) and the
// command-line tool (tools/rows.cpp) include them for the payload
// descriptions. Every object here is an inline variable: a program holds one
// copy of each, whichever files include this header.
#ifndef VLOXMSG_VEHICLE_RECORDS_H
#define VLOXMSG_VEHICLE_RECORDS_H

#include "records.h"
#include "vloxmsg.h"

#include <cstddef>

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// The rules of the family: every message's top-level list is required and
// gets its block even without elements, as do the route's "Result" object
// and the maintenance status text; a missing one fails the parse with "data
// parse failed", -3 (the status text silently). The lists that announce
// their length in a text of their own say so on that text, with the
// warning that a difference prints. A block that cannot be allocated stops
// the parse with "malloc failed", -2.

namespace vlox::vehicle {

inline constexpr vlox::family_desc family = {
    "vehicle", VLOX_ERR_PARSE, ", data parse failed", VLOX_ERR_NOMEM, ", malloc failed", ", "};

} // namespace vlox::vehicle

// 6001: weather city list.

template <>
struct vlox::desc_of<weather_city_city> {
    // VLOX_TEXT takes no key: the member's name serves as the key too, so renaming a member also
    // changes the key that is read and printed. The entries stand in the order of the members in
    // memory, which is the order the dump prints. A member without an entry is not reached by code
    // that reads, releases and dumps by this table.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_city_city, id),
        VLOX_TEXT(weather_city_city, city_name),
        VLOX_TEXT(weather_city_city, city_code),
    };
    // fields has to stand above value, whose initializer uses it. The bound of the array is
    // deduced from its entries, so adding an entry leaves no count to adjust.
    static constexpr record_desc value = make_record<weather_city_city>(fields);
};

// The specializations stand at global scope, outside vlox::vehicle, because C++ allows a template
// to be specialized only in its own namespace or in one that encloses it. vlox::vehicle lies
// inside vlox and does not qualify, which is why it is closed and reopened around them.
template <>
struct vlox::desc_of<weather_city_prov> {
    // A list takes two members, its count and its array, named together in one entry. The entry
    // passes no description for the elements, so that of the city type must be specialized before
    // this point. The nested list carries no rule: a province without "citys" does not fail the
    // parse on that account.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_city_prov, id),
        VLOX_TEXT(weather_city_prov, prov_name),
        VLOX_TEXT(weather_city_prov, prov_code),
        VLOX_ARRAY(weather_city_prov, citys_count, citys),
    };
    static constexpr record_desc value = make_record<weather_city_prov>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_desc weather_city_fields[] = {
    VLOX_RULED(VLOX_ARRAY(weather_city, Result_count, Result), vlox::required_list),
};
// A message record has a named description like this one instead of a desc_of specialization. Its
// users must therefore name the object: the dump lines below pass it to VLOX_LINE_FIELDS_OF,
// whereas element records need just their type in VLOX_LINE_FIELDS.
inline constexpr vlox::record_desc weather_city_desc =
    vlox::make_record<weather_city>(weather_city_fields);
} // namespace vlox::vehicle

// 6002: weather report.

template <>
struct vlox::desc_of<weather_info_weather> {
    // Temperature and wind are plain texts like the date, not number texts. The member spelled
    // windstrenth gives the key its spelling, so both change together.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_info_weather, id),
        VLOX_TEXT(weather_info_weather, weather_date),
        VLOX_TEXT(weather_info_weather, weather_time),
        VLOX_TEXT(weather_info_weather, weather_code),
        VLOX_TEXT(weather_info_weather, weatherstatus),
        VLOX_TEXT(weather_info_weather, temperature),
        VLOX_TEXT(weather_info_weather, winddirection),
        VLOX_TEXT(weather_info_weather, windstrenth),
    };
    static constexpr record_desc value = make_record<weather_info_weather>(fields);
};

template <>
struct vlox::desc_of<weather_info_city> {
    // One city holds a list of weathers, so the report is two lists deep: "result" holds the
    // cities and each city its "weathers". The inner list is not required.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_info_city, city_code),
        VLOX_ARRAY(weather_info_city, weathers_count, weathers),
    };
    static constexpr record_desc value = make_record<weather_info_city>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_desc weather_info_fields[] = {
    VLOX_TEXT(weather_info, sumnumber),
    VLOX_RULED(VLOX_ARRAY(weather_info, result_count, result), vlox::required_list),
};
inline constexpr vlox::record_desc weather_info_desc =
    vlox::make_record<weather_info>(weather_info_fields);
} // namespace vlox::vehicle

// 8001: team list. The planned and current numbers of members are number
// texts, the only ones of the library.

template <>
struct vlox::desc_of<team_list_team> {
    // With two entries to a line, the memory order runs left to right, then down: promoter,
    // intendnum, havenum, intro. A new member has to be entered at its own place in that order,
    // not at the end of a convenient line.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(team_list_team, team_id),        VLOX_TEXT(team_list_team, team_name),
        VLOX_TEXT(team_list_team, promoter),       VLOX_NUMBER_TEXT(team_list_team, intendnum),
        VLOX_NUMBER_TEXT(team_list_team, havenum), VLOX_TEXT(team_list_team, intro),
        VLOX_TEXT(team_list_team, team_status),
    };
    static constexpr record_desc value = make_record<team_list_team>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule team_list_counts =
    vlox::announces(offsetof(team_list, teams), "invalid data count.");
inline constexpr vlox::field_desc team_list_fields[] = {
    VLOX_TEXT(team_list, sumnumber),
    VLOX_RULED(VLOX_TEXT(team_list, getnumber), team_list_counts),
    VLOX_RULED(VLOX_ARRAY(team_list, teams_count, teams), vlox::required_list),
};
inline constexpr vlox::record_desc team_list_desc = vlox::make_record<team_list>(team_list_fields);
} // namespace vlox::vehicle

// 8005: member list.

template <>
struct vlox::desc_of<member_list_member> {
    // member_sate is the key as well as the member name, here and in the location record (8004).
    // Respelling it would make the parse look for another key.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(member_list_member, member_id),    VLOX_TEXT(member_list_member, member_name),
        VLOX_TEXT(member_list_member, member_sex),   VLOX_TEXT(member_list_member, member_sate),
        VLOX_TEXT(member_list_member, member_ident), VLOX_TEXT(member_list_member, member_phone),
        VLOX_TEXT(member_list_member, member_lon),   VLOX_TEXT(member_list_member, member_lat),
    };
    static constexpr record_desc value = make_record<member_list_member>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule member_list_counts =
    vlox::announces(offsetof(member_list, members), "invalid member count.");
inline constexpr vlox::field_desc member_list_fields[] = {
    VLOX_RULED(VLOX_TEXT(member_list, sumnumber), member_list_counts),
    VLOX_RULED(VLOX_ARRAY(member_list, members_count, members), vlox::required_list),
};
inline constexpr vlox::record_desc member_list_desc =
    vlox::make_record<member_list>(member_list_fields);
} // namespace vlox::vehicle

// 8004: member locations.

template <>
struct vlox::desc_of<member_loc_member> {
    // A separate record from the 8005 member, although both lists are named "members": it has
    // nickname in place of member_name and lacks the sex, ident and phone texts. Each description
    // fits its own struct, so one cannot stand in for the other.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(member_loc_member, member_id),   VLOX_TEXT(member_loc_member, nickname),
        VLOX_TEXT(member_loc_member, member_sate), VLOX_TEXT(member_loc_member, member_lon),
        VLOX_TEXT(member_loc_member, member_lat),
    };
    static constexpr record_desc value = make_record<member_loc_member>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule member_loc_counts =
    vlox::announces(offsetof(member_loc, members), "invalid member count.");
inline constexpr vlox::field_desc member_loc_fields[] = {
    VLOX_RULED(VLOX_TEXT(member_loc, sumnumber), member_loc_counts),
    VLOX_RULED(VLOX_ARRAY(member_loc, members_count, members), vlox::required_list),
};
inline constexpr vlox::record_desc member_loc_desc =
    vlox::make_record<member_loc>(member_loc_fields);
} // namespace vlox::vehicle

// 5001: news types. The member that holds "typename" is spelled typename_
// in C++, where the key is a keyword.

template <>
struct vlox::desc_of<news_type_item> {
    // The key of typename_ is given separately, so renaming that member leaves the key as it is.
    // For the other three entries the name is the key.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(news_type_item, id),
        VLOX_TEXT_KEY(news_type_item, typename_, "typename"),
        VLOX_TEXT(news_type_item, amount),
        VLOX_TEXT(news_type_item, status),
    };
    static constexpr record_desc value = make_record<news_type_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_desc news_type_fields[] = {
    VLOX_RULED(VLOX_ARRAY(news_type, newstype_count, newstype), vlox::required_list),
};
inline constexpr vlox::record_desc news_type_desc = vlox::make_record<news_type>(news_type_fields);
} // namespace vlox::vehicle

// 5004: news.

template <>
struct vlox::desc_of<news_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(news_item, id),
        VLOX_TEXT(news_item, title),
        VLOX_TEXT(news_item, content),
        VLOX_TEXT(news_item, news_time),
    };
    static constexpr record_desc value = make_record<news_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule news_counts =
    vlox::announces(offsetof(news, news), "invalid member count.");
inline constexpr vlox::field_desc news_fields[] = {
    VLOX_RULED(VLOX_TEXT(news, sumnumber), news_counts),
    VLOX_RULED(VLOX_ARRAY(news, news_count, news), vlox::required_list),
};
inline constexpr vlox::record_desc news_desc = vlox::make_record<news>(news_fields);
} // namespace vlox::vehicle

// 2002, 2003, 2004: short message types, list and detail. The list entry
// and the detail entry keep their common fields in different orders.

template <>
struct vlox::desc_of<short_msg_type_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(short_msg_type_item, mesgtype_id),
        VLOX_TEXT(short_msg_type_item, mesgtype_title),
        VLOX_TEXT(short_msg_type_item, mesgtype_type),
    };
    static constexpr record_desc value = make_record<short_msg_type_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule short_msg_type_counts =
    vlox::announces(offsetof(short_msg_type, mesgtypes), "invalid member count.");
inline constexpr vlox::field_desc short_msg_type_fields[] = {
    VLOX_RULED(VLOX_TEXT(short_msg_type, sumnumber), short_msg_type_counts),
    VLOX_RULED(VLOX_ARRAY(short_msg_type, mesgtypes_count, mesgtypes), vlox::required_list),
};
inline constexpr vlox::record_desc short_msg_type_desc =
    vlox::make_record<short_msg_type>(short_msg_type_fields);
} // namespace vlox::vehicle

template <>
struct vlox::desc_of<short_msg_list_item> {
    // Here the type and its detail come before message_from and publish_time; in the detail entry
    // (2004) they come after them. Copying a run of entries from one table to the other would
    // break the memory order.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(short_msg_list_item, message_id),
        VLOX_TEXT(short_msg_list_item, message_title),
        VLOX_TEXT(short_msg_list_item, message_type),
        VLOX_TEXT(short_msg_list_item, message_type_detail),
        VLOX_TEXT(short_msg_list_item, message_from),
        VLOX_TEXT(short_msg_list_item, publish_time),
        VLOX_TEXT(short_msg_list_item, message_read),
    };
    static constexpr record_desc value = make_record<short_msg_list_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule short_msg_list_counts =
    vlox::announces(offsetof(short_msg_list, messages), "invalid member count.");
inline constexpr vlox::field_desc short_msg_list_fields[] = {
    VLOX_RULED(VLOX_TEXT(short_msg_list, sumnumber), short_msg_list_counts),
    VLOX_RULED(VLOX_ARRAY(short_msg_list, messages_count, messages), vlox::required_list),
};
inline constexpr vlox::record_desc short_msg_list_desc =
    vlox::make_record<short_msg_list>(short_msg_list_fields);
} // namespace vlox::vehicle

// One attachment: the elements of "message_multimedia_body", in a detail
// entry (2004) and in a single message's attachment list (2005).
template <>
struct vlox::desc_of<msg_attachment> {
    // The length is a text like the others, and no rule ties it to message_multimedia.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(msg_attachment, message_multimedia_id),
        VLOX_TEXT(msg_attachment, message_multimedia_name),
        VLOX_TEXT(msg_attachment, message_multimedia_type),
        VLOX_TEXT(msg_attachment, message_multimedia_length),
        VLOX_TEXT(msg_attachment, message_multimedia),
    };
    static constexpr record_desc value = make_record<msg_attachment>(fields);
};

// The attachments of an entry follow its texts; an entry without
// attachments (none sent, or an empty array) has no block.
template <>
struct vlox::desc_of<short_msg_detail_item> {
    // The attachment list is optional here, as it has no fails_without. The same key at the top
    // level of 2005 is required, so an absent "message_multimedia_body" is accepted in this entry
    // but fails that message.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(short_msg_detail_item, message_id),
        VLOX_TEXT(short_msg_detail_item, message_title),
        VLOX_TEXT(short_msg_detail_item, message_from),
        VLOX_TEXT(short_msg_detail_item, publish_time),
        VLOX_TEXT(short_msg_detail_item, message_type),
        VLOX_TEXT(short_msg_detail_item, message_type_detail),
        VLOX_TEXT(short_msg_detail_item, message_body),
        VLOX_TEXT(short_msg_detail_item, obtainType),
        VLOX_ARRAY(short_msg_detail_item, message_multimedia_body_count, message_multimedia_body),
    };
    static constexpr record_desc value = make_record<short_msg_detail_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule short_msg_detail_counts =
    vlox::announces(offsetof(short_msg_detail, messages), "invalid member count.");
inline constexpr vlox::field_desc short_msg_detail_fields[] = {
    VLOX_RULED(VLOX_TEXT(short_msg_detail, sumnumber), short_msg_detail_counts),
    VLOX_RULED(VLOX_ARRAY(short_msg_detail, messages_count, messages), vlox::required_list),
};
inline constexpr vlox::record_desc short_msg_detail_desc =
    vlox::make_record<short_msg_detail>(short_msg_detail_fields);

// 2005: the attachments of one message, a top-level list.

inline constexpr vlox::field_desc msg_single_attach_fields[] = {
    VLOX_TEXT(msg_single_attach, message_id),
    VLOX_RULED(
        VLOX_ARRAY(msg_single_attach, message_multimedia_body_count, message_multimedia_body),
        vlox::required_list),
};
// The elements are the same msg_attachment records as in a detail entry, so a change to that
// description affects both messages.
inline constexpr vlox::record_desc msg_single_attach_desc =
    vlox::make_record<msg_single_attach>(msg_single_attach_fields);
} // namespace vlox::vehicle

// 7001, 7002: maintenance records and status.

template <>
struct vlox::desc_of<maintain_check_item> {
    // Described ahead of maintain_record, whose check_content list is made of these items. The
    // cost is kept as text, as is check_cost in the record.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(maintain_check_item, content_key),
        VLOX_TEXT(maintain_check_item, content_value),
        VLOX_TEXT(maintain_check_item, content_cost),
    };
    static constexpr record_desc value = make_record<maintain_check_item>(fields);
};

template <>
struct vlox::desc_of<maintain_record> {
    // check_content follows the texts and is optional: a record without it still parses. The count
    // announced by the message covers the records, not these items.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(maintain_record, id),
        VLOX_TEXT(maintain_record, maintain_date),
        VLOX_TEXT(maintain_record, maintain_km),
        VLOX_TEXT(maintain_record, dealer_name),
        VLOX_TEXT(maintain_record, check_cost),
        VLOX_TEXT(maintain_record, check_status),
        VLOX_ARRAY(maintain_record, check_content_count, check_content),
    };
    static constexpr record_desc value = make_record<maintain_record>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_rule maintain_list_counts =
    vlox::announces(offsetof(maintain_list, maintainRecords), "invalid member count.");
inline constexpr vlox::field_desc maintain_list_fields[] = {
    VLOX_RULED(VLOX_TEXT(maintain_list, sumnumber), maintain_list_counts),
    VLOX_RULED(VLOX_ARRAY(maintain_list, maintainRecords_count, maintainRecords),
               vlox::required_list),
};
// The status text is required: without it (or when it is not a string) the
// parse fails with -3 and, alone in the family, prints nothing.
inline constexpr vlox::field_desc maintain_status_fields[] = {
    VLOX_RULED(VLOX_TEXT(maintain_status, result), vlox::fails_silently_without),
};
inline constexpr vlox::record_desc maintain_list_desc =
    vlox::make_record<maintain_list>(maintain_list_fields);
// The one message record here without a list: its single text is what the parse cannot do without.
inline constexpr vlox::record_desc maintain_status_desc =
    vlox::make_record<maintain_status>(maintain_status_fields);

// 3001: one-key route. A via point holds its place fields flat, behind its
// id, but they come from its "poiinfo" object.

inline constexpr vlox::field_desc via_place_fields[] = {
    VLOX_TEXT(one_key_route_via, pname),   VLOX_TEXT(one_key_route_via, lon),
    VLOX_TEXT(one_key_route_via, lat),     VLOX_TEXT(one_key_route_via, tel),
    VLOX_TEXT(one_key_route_via, address),
};
// A partial description of one_key_route_via, leaving out viaid. It is made for the via type
// itself, so the values found in the nested object are stored in the via's own members and no
// separate place struct exists. It has to precede the via's full description, which names it.
inline constexpr vlox::record_desc via_place =
    vlox::make_record<one_key_route_via>(via_place_fields);
} // namespace vlox::vehicle

template <>
struct vlox::desc_of<one_key_route_via> {
    // The entry for "poiinfo" switches the source but not the target. From a via with viaid "7"
    // and a "poiinfo" whose pname is "A", the 7 is read from the via object and the A one level
    // deeper, and both end up in the same struct. A pname placed directly beside viaid has no
    // entry here.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(one_key_route_via, viaid),
        VLOX_OBJECT(one_key_route_via, "poiinfo", vehicle::via_place),
    };
    static constexpr record_desc value = make_record<one_key_route_via>(fields);
};

template <>
struct vlox::desc_of<one_key_route_destination> {
    // The five place texts are the same as a via's, but they are read straight from the
    // destination object, without a "poiinfo" in between. The vias are optional, so a route with
    // no stops on the way is accepted.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(one_key_route_destination, pname),
        VLOX_TEXT(one_key_route_destination, lon),
        VLOX_TEXT(one_key_route_destination, lat),
        VLOX_TEXT(one_key_route_destination, tel),
        VLOX_TEXT(one_key_route_destination, address),
        VLOX_ARRAY(one_key_route_destination, vias_count, vias),
    };
    static constexpr record_desc value = make_record<one_key_route_destination>(fields);
};

namespace vlox::vehicle {

// The route's fields, all read from its required "Result" object.
inline constexpr vlox::field_desc route_result_fields[] = {
    VLOX_TEXT(one_key_route, navicondition),
    VLOX_RULED(VLOX_ARRAY(one_key_route, destination_count, destination), vlox::required_list),
};
inline constexpr vlox::record_desc route_result =
    vlox::make_record<one_key_route>(route_result_fields);
inline constexpr vlox::field_desc one_key_route_fields[] = {
    VLOX_RULED(VLOX_OBJECT(one_key_route, "Result", route_result), vlox::fails_without),
};
// The outer description, and the one to hand to code that deals with the whole message;
// route_result fits the inside of "Result" alone.
inline constexpr vlox::record_desc one_key_route_desc =
    vlox::make_record<one_key_route>(one_key_route_fields);
} // namespace vlox::vehicle

// 4001, 4002, 4003 and the around-POI result (4004): network searches.

template <>
struct vlox::desc_of<net_search_poi> {
    // Element of three results: keyword, POI and around-POI searches. A change to it reaches all
    // three, in the parse as well as in the dump.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(net_search_poi, id),  VLOX_TEXT(net_search_poi, keyword),
        VLOX_TEXT(net_search_poi, tel), VLOX_TEXT(net_search_poi, address),
        VLOX_TEXT(net_search_poi, lon), VLOX_TEXT(net_search_poi, lat),
    };
    static constexpr record_desc value = make_record<net_search_poi>(fields);
};

template <>
struct vlox::desc_of<net_search_cross> {
    // An intersection has two street texts where a POI has keyword, tel and address, so the
    // crossing search needs its own element record and its own dump lines.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(net_search_cross, id),
        VLOX_TEXT(net_search_cross, street),
        VLOX_TEXT(net_search_cross, street_intersection),
        VLOX_TEXT(net_search_cross, lon),
        VLOX_TEXT(net_search_cross, lat),
    };
    static constexpr record_desc value = make_record<net_search_cross>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_desc net_key_search_res_fields[] = {
    VLOX_TEXT(net_key_search_res, sumnumber),
    VLOX_RULED(VLOX_ARRAY(net_key_search_res, result_count, result), vlox::required_list),
};
inline constexpr vlox::field_desc net_poi_search_res_fields[] = {
    VLOX_TEXT(net_poi_search_res, sumnumber),
    VLOX_RULED(VLOX_ARRAY(net_poi_search_res, result_count, result), vlox::required_list),
};
inline constexpr vlox::field_desc net_cross_search_res_fields[] = {
    VLOX_TEXT(net_cross_search_res, sumnumber),
    VLOX_RULED(VLOX_ARRAY(net_cross_search_res, result_count, result), vlox::required_list),
};
inline constexpr vlox::field_desc net_around_poi_search_res_fields[] = {
    VLOX_TEXT(net_around_poi_search_res, sumnumber),
    VLOX_RULED(VLOX_ARRAY(net_around_poi_search_res, result_count, result), vlox::required_list),
};
inline constexpr vlox::record_desc net_key_search_res_desc =
    vlox::make_record<net_key_search_res>(net_key_search_res_fields);
inline constexpr vlox::record_desc net_poi_search_res_desc =
    vlox::make_record<net_poi_search_res>(net_poi_search_res_fields);
inline constexpr vlox::record_desc net_cross_search_res_desc =
    vlox::make_record<net_cross_search_res>(net_cross_search_res_fields);
inline constexpr vlox::record_desc net_around_poi_search_res_desc =
    vlox::make_record<net_around_poi_search_res>(net_around_poi_search_res_fields);
} // namespace vlox::vehicle

// 2006: items sent to the car.

template <>
struct vlox::desc_of<send_to_car_item> {
    // Position and time are texts too; nothing in this table converts them.
    static constexpr field_desc fields[] = {
        VLOX_TEXT(send_to_car_item, content),
        VLOX_TEXT(send_to_car_item, lon),
        VLOX_TEXT(send_to_car_item, lat),
        VLOX_TEXT(send_to_car_item, time),
    };
    static constexpr record_desc value = make_record<send_to_car_item>(fields);
};

namespace vlox::vehicle {

inline constexpr vlox::field_desc send_to_car_fields[] = {
    VLOX_TEXT(send_to_car, sumnumber),
    VLOX_RULED(VLOX_ARRAY(send_to_car, sendtocar_body_count, sendtocar_body), vlox::required_list),
};
inline constexpr vlox::record_desc send_to_car_desc =
    vlox::make_record<send_to_car>(send_to_car_fields);

} // namespace vlox::vehicle

#endif
