// The record descriptions and dump lines of the portal content service
// messages: constant data only, in namespace vlox::portal (the desc_of<T>
// specializations in vlox). portal.cpp reads, releases and dumps its records
// by them; the dispatch table (frame.cpp) and the command-line tool
// (tools/rows.cpp) include them for the payload descriptions. Every object
// here is an inline variable: a program holds one copy of each, whichever
// files include this header.
#ifndef VLOXMSG_PORTAL_RECORDS_H
#define VLOXMSG_PORTAL_RECORDS_H

#include "vloxmsg_internal.h"

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// The rules of the family's code that the entries state (field_rule): every
// message requires its "resContent" and the list or page in it (the city
// lists at least one city); a missing one fails the parse with
// missing_node_result. A news item's images are read only when the item has
// a part list, and the channel list's "totalNum" announces its length.

namespace vlox::portal {

// The result of every failure of the family: "[func][line] Error".
inline constexpr int32_t missing_node_result = VLOX_ERR_NO_TYPE;

inline constexpr vlox::field_rule channels_announced =
    vlox::announces("resContent/channelList", "BUG: totalNum");
inline constexpr vlox::field_rule images_with_parts =
    vlox::read_only_if({}, vlox::read_test::is_array, "allList");
} // namespace vlox::portal

template <>
struct vlox::desc_of<t7q_header> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_header, requestID),
        VLOX_TEXT(t7q_header, time),
        VLOX_TEXT(t7q_header, resCode),
        VLOX_TEXT(t7q_header, resMsg),
    };
    static constexpr record_desc value = make_record<t7q_header>(fields);
};

template <>
struct vlox::desc_of<t7q_news_channel_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_channel_item, channelId),
        VLOX_TEXT(t7q_news_channel_item, name),
    };
    static constexpr record_desc value = make_record<t7q_news_channel_item>(fields);
};

namespace vlox::portal {

// 1: after the header, the announced count beside "resContent" (which the
// list's length replaces), then the required list in it.
inline constexpr vlox::field_desc news_channel_content_fields[] = {
    VLOX_RULED(VLOX_ARRAY_MANUAL(t7q_news_channel, totalNum, channelList), vlox::fails_without),
};
inline constexpr vlox::record_desc news_channel_content =
    vlox::make_record<t7q_news_channel>(news_channel_content_fields);
inline constexpr vlox::field_desc t7q_news_channel_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_news_channel, header),
    VLOX_RULED(VLOX_INT_MANUAL(t7q_news_channel, totalNum), channels_announced),
    VLOX_RULED(VLOX_OBJECT_MANUAL(t7q_news_channel, "resContent", news_channel_content),
               vlox::fails_without),
};
inline constexpr vlox::record_desc t7q_news_channel_desc =
    vlox::make_record<t7q_news_channel>(t7q_news_channel_fields);
} // namespace vlox::portal

// A content part is an image object or a plain JSON string of text.
template <>
struct vlox::desc_of<t7q_news_part> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_part, height),
        VLOX_TEXT(t7q_news_part, width),
        VLOX_TEXT(t7q_news_part, url),
        VLOX_SELF_TEXT(t7q_news_part, text),
    };
    static constexpr record_desc value = make_record<t7q_news_part>(fields);
};

template <>
struct vlox::desc_of<t7q_news_image> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_image, height),
        VLOX_TEXT(t7q_news_image, width),
        VLOX_TEXT(t7q_news_image, url),
    };
    static constexpr record_desc value = make_record<t7q_news_image>(fields);
};

// In reading order: the texts, then the parts. The images are read by the
// parse itself, since an item without parts has no images either.
template <>
struct vlox::desc_of<t7q_news_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_item, channelId),
        VLOX_TEXT(t7q_news_item, channelName),
        VLOX_TEXT(t7q_news_item, content),
        VLOX_TEXT(t7q_news_item, desc),
        VLOX_TEXT(t7q_news_item, pubDate),
        VLOX_TEXT(t7q_news_item, source),
        VLOX_TEXT(t7q_news_item, title),
        VLOX_ARRAY(t7q_news_item, allList_count, allList),
        VLOX_RULED(VLOX_ARRAY_MANUAL(t7q_news_item, imageurls_count, imageurls),
                   portal::images_with_parts),
    };
    static constexpr record_desc value = make_record<t7q_news_item>(fields);
};

template <>
struct vlox::desc_of<t7q_news_page> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_page, allNum),
        VLOX_TEXT(t7q_news_page, allPages),
        VLOX_TEXT(t7q_news_page, currentPage),
        VLOX_RULED(VLOX_ARRAY_MANUAL(t7q_news_page, contentlist_count, contentlist), fails_without),
    };
    static constexpr record_desc value = make_record<t7q_news_page>(fields);
};

namespace vlox::portal {

// 2: the header, then the page of "resContent".
inline constexpr vlox::field_desc news_content_fields[] = {
    VLOX_RULED(VLOX_RECORD_MANUAL(t7q_news, page), vlox::fails_without),
};
inline constexpr vlox::record_desc news_content = vlox::make_record<t7q_news>(news_content_fields);
inline constexpr vlox::field_desc t7q_news_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_news, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(t7q_news, "resContent", news_content), vlox::fails_without),
};
inline constexpr vlox::record_desc t7q_news_desc = vlox::make_record<t7q_news>(t7q_news_fields);

// 3, 19, 20: weather cities. The three messages share their record and its
// city element, but each reads its own keys of a city: the list (3) its name
// and area code, the search (19) the province as well, the current city (20)
// its name alone. A key that a message does not read stays null, sent or not.
inline constexpr vlox::field_desc listed_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, city),
    VLOX_TEXT(t7q_weather_city_item, area_code),
};
inline constexpr vlox::record_desc listed_city =
    vlox::make_record<t7q_weather_city_item>(listed_city_fields);

inline constexpr vlox::field_desc found_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, prov),
    VLOX_TEXT(t7q_weather_city_item, city),
    VLOX_TEXT(t7q_weather_city_item, area_code),
};
inline constexpr vlox::record_desc found_city =
    vlox::make_record<t7q_weather_city_item>(found_city_fields);

inline constexpr vlox::field_desc current_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, city),
};
inline constexpr vlox::record_desc current_city =
    vlox::make_record<t7q_weather_city_item>(current_city_fields);

// After the header: the list's cities in the "cityList" array of
// "resContent"; the search's, "resContent" itself, an array; the current
// city, "resContent" itself, an object.
inline constexpr vlox::field_desc weather_city_content_fields[] = {
    VLOX_RULED(VLOX_ARRAY_MANUAL_OF(t7q_weather_city, cityList_count, cityList, listed_city),
               vlox::fails_without_element),
};
inline constexpr vlox::record_desc weather_city_content =
    vlox::make_record<t7q_weather_city>(weather_city_content_fields);
inline constexpr vlox::field_desc t7q_weather_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather_city, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(t7q_weather_city, "resContent", weather_city_content),
               vlox::fails_without),
};
inline constexpr vlox::field_desc t7q_search_weather_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_search_weather_city, header),
    VLOX_RULED(VLOX_ARRAY_MANUAL_KEY_OF(t7q_search_weather_city, cityList_count, cityList,
                                        "resContent", found_city),
               vlox::fails_without_element),
};
inline constexpr vlox::field_desc t7q_weather_current_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather_current_city, header),
    VLOX_RULED(VLOX_ARRAY_AS_OBJECT(t7q_weather_current_city, cityList_count, cityList,
                                    "resContent", current_city),
               vlox::fails_without),
};
inline constexpr vlox::record_desc t7q_weather_city_desc =
    vlox::make_record<t7q_weather_city>(t7q_weather_city_fields);
inline constexpr vlox::record_desc t7q_search_weather_city_desc =
    vlox::make_record<t7q_search_weather_city>(t7q_search_weather_city_fields);
inline constexpr vlox::record_desc t7q_weather_current_city_desc =
    vlox::make_record<t7q_weather_current_city>(t7q_weather_current_city_fields);
} // namespace vlox::portal

// 4: weather report. Its 27 texts and its forecast days all come from
// "resContent".
template <>
struct vlox::desc_of<t7q_weather_forecast> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_weather_forecast, date),  VLOX_TEXT(t7q_weather_forecast, max),
        VLOX_TEXT(t7q_weather_forecast, min),   VLOX_TEXT(t7q_weather_forecast, code_d),
        VLOX_TEXT(t7q_weather_forecast, txt_d),
    };
    static constexpr record_desc value = make_record<t7q_weather_forecast>(fields);
};

namespace vlox::portal {

inline constexpr vlox::field_desc weather_content_fields[] = {
    VLOX_TEXT(t7q_weather, city),
    VLOX_TEXT(t7q_weather, date),
    VLOX_TEXT(t7q_weather, time),
    VLOX_TEXT(t7q_weather, weather_id),
    VLOX_TEXT(t7q_weather, weather),
    VLOX_TEXT(t7q_weather, temp),
    VLOX_TEXT(t7q_weather, l_tmp),
    VLOX_TEXT(t7q_weather, h_tmp),
    VLOX_TEXT(t7q_weather, wind_direct),
    VLOX_TEXT(t7q_weather, wind_power),
    VLOX_TEXT(t7q_weather, air_quality),
    VLOX_TEXT(t7q_weather, aqi),
    VLOX_TEXT(t7q_weather, co),
    VLOX_TEXT(t7q_weather, no2),
    VLOX_TEXT(t7q_weather, o3),
    VLOX_TEXT(t7q_weather, pm10),
    VLOX_TEXT(t7q_weather, pm25),
    VLOX_TEXT(t7q_weather, so2),
    VLOX_TEXT(t7q_weather, sr),
    VLOX_TEXT(t7q_weather, ss),
    VLOX_TEXT(t7q_weather, spd),
    VLOX_TEXT(t7q_weather, fl),
    VLOX_TEXT(t7q_weather, hum),
    VLOX_TEXT(t7q_weather, pres),
    VLOX_TEXT(t7q_weather, vis),
    VLOX_TEXT(t7q_weather, pop),
    VLOX_TEXT(t7q_weather, pcpn),
    VLOX_RULED(VLOX_ARRAY_MANUAL(t7q_weather, weatherlist_count, weatherlist), vlox::fails_without),
};
inline constexpr vlox::record_desc weather_content =
    vlox::make_record<t7q_weather>(weather_content_fields);

inline constexpr vlox::field_desc t7q_weather_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(t7q_weather, "resContent", weather_content), vlox::fails_without),
};
inline constexpr vlox::record_desc t7q_weather_desc =
    vlox::make_record<t7q_weather>(t7q_weather_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

inline constexpr vlox::dump_line t7q_header_lines[] = {
    VLOX_LINE_TEXT(t7q_header, requestID),
    VLOX_LINE_TEXT(t7q_header, time),
    VLOX_LINE_TEXT(t7q_header, resCode),
    VLOX_LINE_TEXT(t7q_header, resMsg),
};

inline constexpr vlox::dump_line news_channel_item_lines[] = {
    VLOX_LINE_TEXT(t7q_news_channel_item, channelId),
    VLOX_LINE_TEXT(t7q_news_channel_item, name),
};

inline constexpr vlox::dump_line news_channel_lines[] = {
    VLOX_LINE_SUB(t7q_news_channel, header, t7q_header_lines),
    VLOX_LINE_INT(t7q_news_channel, totalNum),
    VLOX_LINE_ARRAY(t7q_news_channel, totalNum, channelList, "channel ", "", 0,
                    news_channel_item_lines),
};

inline constexpr vlox::dump_line news_part_lines[] = {
    VLOX_LINE_TEXT(t7q_news_part, height),
    VLOX_LINE_TEXT(t7q_news_part, width),
    VLOX_LINE_TEXT(t7q_news_part, url),
    VLOX_LINE_TEXT(t7q_news_part, text),
};

inline constexpr vlox::dump_line news_image_lines[] = {
    VLOX_LINE_TEXT(t7q_news_image, height),
    VLOX_LINE_TEXT(t7q_news_image, width),
    VLOX_LINE_TEXT(t7q_news_image, url),
};

inline constexpr vlox::dump_line news_item_lines[] = {
    VLOX_LINE_TEXT(t7q_news_item, channelId),
    VLOX_LINE_TEXT(t7q_news_item, channelName),
    VLOX_LINE_TEXT(t7q_news_item, content),
    VLOX_LINE_TEXT(t7q_news_item, desc),
    VLOX_LINE_TEXT(t7q_news_item, pubDate),
    VLOX_LINE_TEXT(t7q_news_item, source),
    VLOX_LINE_TEXT(t7q_news_item, title),
    VLOX_LINE_INT_AS(t7q_news_item, allList_count, "allList_cnt"),
    VLOX_LINE_ARRAY(t7q_news_item, allList_count, allList, "allListitem ", ":", 0, news_part_lines),
    VLOX_LINE_INT_AS(t7q_news_item, imageurls_count, "img_url_cnt"),
    VLOX_LINE_ARRAY(t7q_news_item, imageurls_count, imageurls, "imageurls ", "", 0,
                    news_image_lines),
};

// The item count stands before the current page.
inline constexpr vlox::dump_line news_page_lines[] = {
    VLOX_LINE_TEXT(t7q_news_page, allNum),
    VLOX_LINE_TEXT(t7q_news_page, allPages),
    VLOX_LINE_INT_AS(t7q_news_page, contentlist_count, "list_cnt"),
    VLOX_LINE_TEXT(t7q_news_page, currentPage),
    VLOX_LINE_ARRAY(t7q_news_page, contentlist_count, contentlist, "item ", "", 0, news_item_lines),
};

inline constexpr vlox::dump_line news_lines[] = {
    VLOX_LINE_SUB(t7q_news, header, t7q_header_lines),
    VLOX_LINE_SUB(t7q_news, page, news_page_lines),
};

// The city lists: "city_cnt", then per city its index and its lines. Only
// the search shows the province; the current city shows the area code that
// it never reads, always (null).
inline constexpr vlox::dump_line city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};
inline constexpr vlox::dump_line found_city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, prov),
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};

inline constexpr vlox::dump_line weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_city, cityList_count, cityList, "", ":", 0, city_lines),
};
inline constexpr vlox::dump_line search_weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_search_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_search_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_search_weather_city, cityList_count, cityList, "", ":", 0,
                    found_city_lines),
};
inline constexpr vlox::dump_line weather_current_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_current_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_current_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_current_city, cityList_count, cityList, "", ":", 0, city_lines),
};

// The report's texts under their keys (so its own "time" follows the
// header's), then the days without a count line.
inline constexpr vlox::dump_line forecast_lines[] = {VLOX_LINE_FIELDS(t7q_weather_forecast)};
inline constexpr vlox::dump_line weather_lines[] = {
    VLOX_LINE_SUB(t7q_weather, header, t7q_header_lines),
    VLOX_LINE_FIELDS_OF(t7q_weather, weather_content),
    VLOX_LINE_ARRAY(t7q_weather, weatherlist_count, weatherlist, "", ":", 0, forecast_lines),
};
} // namespace vlox::portal

#endif
