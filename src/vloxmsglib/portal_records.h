// The record descriptions of the portal content service messages, with
// their rules, and how the family reports its failures: constant data only,
// in namespace vlox::portal (the desc_of<T> specializations in vlox). The
// generic walks read, release and dump the records by them (portal.cpp
// holds the messages' dump lines); the dispatch table (frame.cpp) and the
// command-line tool (tools/rows.cpp) include them for the payload
// descriptions. Every object here is an inline variable: a program holds one
// copy of each, whichever files include this header.
#ifndef VLOXMSG_PORTAL_RECORDS_H
#define VLOXMSG_PORTAL_RECORDS_H

#include "records.h"
#include "vloxmsg.h"

#include <cstddef>

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// Every portal message is one object: the header members "requestID",
// "time", "resCode" and "resMsg" at the top level, read first and never
// required, and the content under "resContent". The rules of the family:
// every message requires its "resContent" and the list or page in it (the
// city lists at least one city); a missing one fails the parse. A news
// item's images are read only when the item has a part list, and the
// channel list's "totalNum" announces its length. Every failure prints
// "[func][line] Error" and gives -1, an element block that cannot be
// allocated included.

namespace vlox::portal {

inline constexpr vlox::family_desc family = {"portal",         VLOX_ERR_NO_TYPE, " Error",
                                             VLOX_ERR_NO_TYPE, " Error",         " "};
// The member that holds every message's content.
inline constexpr std::string_view content_key = "resContent";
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

// 1: after the header, the announced count beside "resContent", then the
// required list in it, whose length replaces the count (an empty list still
// gets its block). A count that differs is warned about with both numbers.
inline constexpr vlox::field_desc news_channel_content_fields[] = {
    VLOX_RULED(VLOX_ARRAY(t7q_news_channel, totalNum, channelList), vlox::required_list),
};
inline constexpr vlox::record_desc news_channel_content =
    vlox::make_record<t7q_news_channel>(news_channel_content_fields);
inline constexpr vlox::field_rule channels_counts =
    vlox::announces(offsetof(t7q_news_channel, channelList), "BUG: totalNum");
inline constexpr vlox::field_desc t7q_news_channel_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_news_channel, header),
    VLOX_RULED(VLOX_INT(t7q_news_channel, totalNum), channels_counts),
    VLOX_RULED(VLOX_OBJECT(t7q_news_channel, content_key, news_channel_content),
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

// In reading order: the texts, then the parts, then the images, which are
// read only when the item has a part list (an item without parts has no
// images either).
template <>
struct vlox::desc_of<t7q_news_item> {
    static constexpr field_rule images_with_parts =
        read_only_if({}, read_test::is_array, offsetof(t7q_news_item, allList));
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_item, channelId),
        VLOX_TEXT(t7q_news_item, channelName),
        VLOX_TEXT(t7q_news_item, content),
        VLOX_TEXT(t7q_news_item, desc),
        VLOX_TEXT(t7q_news_item, pubDate),
        VLOX_TEXT(t7q_news_item, source),
        VLOX_TEXT(t7q_news_item, title),
        VLOX_ARRAY(t7q_news_item, allList_count, allList),
        VLOX_RULED(VLOX_ARRAY(t7q_news_item, imageurls_count, imageurls), images_with_parts),
    };
    static constexpr record_desc value = make_record<t7q_news_item>(fields);
};

template <>
struct vlox::desc_of<t7q_news_page> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_page, allNum),
        VLOX_TEXT(t7q_news_page, allPages),
        VLOX_TEXT(t7q_news_page, currentPage),
        VLOX_RULED(VLOX_ARRAY(t7q_news_page, contentlist_count, contentlist), fails_without),
    };
    static constexpr record_desc value = make_record<t7q_news_page>(fields);
};

namespace vlox::portal {

// 2: the header, then the page of "resContent", required in it: its texts,
// then its required item list (an empty one gets no block).
inline constexpr vlox::field_desc news_content_fields[] = {
    VLOX_RULED(VLOX_RECORD(t7q_news, page), vlox::fails_without),
};
inline constexpr vlox::record_desc news_content = vlox::make_record<t7q_news>(news_content_fields);
inline constexpr vlox::field_desc t7q_news_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_news, header),
    VLOX_RULED(VLOX_OBJECT(t7q_news, content_key, news_content), vlox::fails_without),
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
    VLOX_RULED(VLOX_ARRAY_OF(t7q_weather_city, cityList_count, cityList, listed_city),
               vlox::fails_without_element),
};
inline constexpr vlox::record_desc weather_city_content =
    vlox::make_record<t7q_weather_city>(weather_city_content_fields);
inline constexpr vlox::field_desc t7q_weather_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather_city, header),
    VLOX_RULED(VLOX_OBJECT(t7q_weather_city, content_key, weather_city_content),
               vlox::fails_without),
};
inline constexpr vlox::field_desc t7q_search_weather_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_search_weather_city, header),
    VLOX_RULED(VLOX_ARRAY_KEY_OF(t7q_search_weather_city, cityList_count, cityList, content_key,
                                 found_city),
               vlox::fails_without_element),
};
inline constexpr vlox::field_desc t7q_weather_current_city_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather_current_city, header),
    VLOX_RULED(VLOX_ARRAY_AS_OBJECT(t7q_weather_current_city, cityList_count, cityList, content_key,
                                    current_city),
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
    VLOX_RULED(VLOX_ARRAY(t7q_weather, weatherlist_count, weatherlist), vlox::required_list),
};
inline constexpr vlox::record_desc weather_content =
    vlox::make_record<t7q_weather>(weather_content_fields);

inline constexpr vlox::field_desc t7q_weather_fields[] = {
    VLOX_RECORD_IN_PLACE(t7q_weather, header),
    VLOX_RULED(VLOX_OBJECT(t7q_weather, content_key, weather_content), vlox::fails_without),
};
inline constexpr vlox::record_desc t7q_weather_desc =
    vlox::make_record<t7q_weather>(t7q_weather_fields);

} // namespace vlox::portal

#endif
