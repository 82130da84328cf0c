// Portal content service messages: their dump lines and their message
// descriptions. The records and the family's rules are described in
// portal_records.h; the generic walks do the rest.
//
// Every dump is framed by "===== NAME =====" and "===== end =====" and
// starts with the header's lines.
#include "portal_records.h"
#include "vloxmsg_internal.h"

namespace vlox::portal {

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr dump_line t7q_header_lines[] = {VLOX_LINE_FIELDS(t7q_header)};

constexpr dump_line news_channel_item_lines[] = {VLOX_LINE_FIELDS(t7q_news_channel_item)};

constexpr dump_line news_channel_lines[] = {
    VLOX_LINE_SUB(t7q_news_channel, header, t7q_header_lines),
    VLOX_LINE_INT(t7q_news_channel, totalNum),
    VLOX_LINE_ARRAY(t7q_news_channel, totalNum, channelList, "channel ", "", 0,
                    news_channel_item_lines),
};

constexpr dump_line news_part_lines[] = {
    VLOX_LINE_TEXT(t7q_news_part, height),
    VLOX_LINE_TEXT(t7q_news_part, width),
    VLOX_LINE_TEXT(t7q_news_part, url),
    VLOX_LINE_TEXT(t7q_news_part, text),
};

constexpr dump_line news_image_lines[] = {VLOX_LINE_FIELDS(t7q_news_image)};

constexpr dump_line news_item_lines[] = {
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
constexpr dump_line news_page_lines[] = {
    VLOX_LINE_TEXT(t7q_news_page, allNum),
    VLOX_LINE_TEXT(t7q_news_page, allPages),
    VLOX_LINE_INT_AS(t7q_news_page, contentlist_count, "list_cnt"),
    VLOX_LINE_TEXT(t7q_news_page, currentPage),
    VLOX_LINE_ARRAY(t7q_news_page, contentlist_count, contentlist, "item ", "", 0, news_item_lines),
};

constexpr dump_line news_lines[] = {
    VLOX_LINE_SUB(t7q_news, header, t7q_header_lines),
    VLOX_LINE_SUB(t7q_news, page, news_page_lines),
};

// The city lists: "city_cnt", then per city its index and its lines. Only
// the search shows the province; the current city shows the area code that
// it never reads, always (null).
constexpr dump_line city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};
constexpr dump_line found_city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, prov),
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};

constexpr dump_line weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_city, cityList_count, cityList, "", ":", 0, city_lines),
};
constexpr dump_line search_weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_search_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_search_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_search_weather_city, cityList_count, cityList, "", ":", 0,
                    found_city_lines),
};
constexpr dump_line weather_current_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_current_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_current_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_current_city, cityList_count, cityList, "", ":", 0, city_lines),
};

// The report's texts under their keys (so its own "time" follows the
// header's), then the days without a count line.
constexpr dump_line forecast_lines[] = {VLOX_LINE_FIELDS(t7q_weather_forecast)};
constexpr dump_line weather_lines[] = {
    VLOX_LINE_SUB(t7q_weather, header, t7q_header_lines),
    VLOX_LINE_FIELDS_OF(t7q_weather, weather_content),
    VLOX_LINE_ARRAY(t7q_weather, weatherlist_count, weatherlist, "", ":", 0, forecast_lines),
};
} // namespace

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

const message_desc t7q_news_channel_message =
    message(t7q_news_channel_desc, family, dump_frame::banner, news_channel_lines);
const message_desc t7q_news_message =
    message(t7q_news_desc, family, dump_frame::banner, news_lines);
const message_desc t7q_weather_city_message =
    message(t7q_weather_city_desc, family, dump_frame::banner, weather_city_lines);
const message_desc t7q_weather_message =
    message(t7q_weather_desc, family, dump_frame::banner, weather_lines);
const message_desc t7q_search_weather_city_message =
    message(t7q_search_weather_city_desc, family, dump_frame::banner, search_weather_city_lines);
const message_desc t7q_weather_current_city_message =
    message(t7q_weather_current_city_desc, family, dump_frame::banner, weather_current_city_lines);

} // namespace vlox::portal
