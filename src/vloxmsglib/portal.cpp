// Portal content service messages.
//
// Every portal message is one object: the header members "requestID", "time",
// "resCode" and "resMsg" at the top level, read first and never required, and
// the content under "resContent". Every failure prints "[func][line] Error"
// and gives -1; whatever was stored before it is released by the frame.
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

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

namespace {
constexpr vlox::field_desc t7q_news_channel_fields[] = {
    VLOX_RECORD_MANUAL(t7q_news_channel, header),
    VLOX_ARRAY_MANUAL(t7q_news_channel, totalNum, channelList),
};
} // namespace
constexpr vlox::record_desc t7q_news_channel_desc =
    vlox::make_record<t7q_news_channel>(t7q_news_channel_fields);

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
        VLOX_ARRAY_MANUAL(t7q_news_item, imageurls_count, imageurls),
    };
    static constexpr record_desc value = make_record<t7q_news_item>(fields);
};

template <>
struct vlox::desc_of<t7q_news_page> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_page, allNum),
        VLOX_TEXT(t7q_news_page, allPages),
        VLOX_TEXT(t7q_news_page, currentPage),
        VLOX_ARRAY_MANUAL(t7q_news_page, contentlist_count, contentlist),
    };
    static constexpr record_desc value = make_record<t7q_news_page>(fields);
};

namespace {
constexpr vlox::field_desc t7q_news_fields[] = {
    VLOX_RECORD_MANUAL(t7q_news, header),
    VLOX_RECORD_MANUAL(t7q_news, page),
};
} // namespace
constexpr vlox::record_desc t7q_news_desc = vlox::make_record<t7q_news>(t7q_news_fields);

// 3, 19, 20: weather cities. The three messages share their record and its
// city element, but each reads its own keys of a city: the list (3) its name
// and area code, the search (19) the province as well, the current city (20)
// its name alone. A key that a message does not read stays null, sent or not.
namespace {
constexpr vlox::field_desc listed_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, city),
    VLOX_TEXT(t7q_weather_city_item, area_code),
};
constexpr vlox::record_desc listed_city =
    vlox::make_record<t7q_weather_city_item>(listed_city_fields);

constexpr vlox::field_desc found_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, prov),
    VLOX_TEXT(t7q_weather_city_item, city),
    VLOX_TEXT(t7q_weather_city_item, area_code),
};
constexpr vlox::record_desc found_city =
    vlox::make_record<t7q_weather_city_item>(found_city_fields);

constexpr vlox::field_desc current_city_fields[] = {
    VLOX_TEXT(t7q_weather_city_item, city),
};
constexpr vlox::record_desc current_city =
    vlox::make_record<t7q_weather_city_item>(current_city_fields);

constexpr vlox::field_desc t7q_weather_city_fields[] = {
    VLOX_RECORD_MANUAL(t7q_weather_city, header),
    VLOX_ARRAY_MANUAL_OF(t7q_weather_city, cityList_count, cityList, listed_city),
};
constexpr vlox::field_desc t7q_search_weather_city_fields[] = {
    VLOX_RECORD_MANUAL(t7q_search_weather_city, header),
    VLOX_ARRAY_MANUAL_OF(t7q_search_weather_city, cityList_count, cityList, found_city),
};
constexpr vlox::field_desc t7q_weather_current_city_fields[] = {
    VLOX_RECORD_MANUAL(t7q_weather_current_city, header),
    VLOX_ARRAY_MANUAL_OF(t7q_weather_current_city, cityList_count, cityList, current_city),
};
} // namespace
constexpr vlox::record_desc t7q_weather_city_desc =
    vlox::make_record<t7q_weather_city>(t7q_weather_city_fields);
constexpr vlox::record_desc t7q_search_weather_city_desc =
    vlox::make_record<t7q_search_weather_city>(t7q_search_weather_city_fields);
constexpr vlox::record_desc t7q_weather_current_city_desc =
    vlox::make_record<t7q_weather_current_city>(t7q_weather_current_city_fields);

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

namespace {
constexpr vlox::field_desc weather_content_fields[] = {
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
    VLOX_ARRAY_MANUAL(t7q_weather, weatherlist_count, weatherlist),
};
constexpr vlox::record_desc weather_content =
    vlox::make_record<t7q_weather>(weather_content_fields);

constexpr vlox::field_desc t7q_weather_fields[] = {
    VLOX_RECORD_MANUAL(t7q_weather, header),
    VLOX_OBJECT_MANUAL(t7q_weather, "resContent", weather_content),
};
} // namespace
constexpr vlox::record_desc t7q_weather_desc = vlox::make_record<t7q_weather>(t7q_weather_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line t7q_header_lines[] = {
    VLOX_LINE_TEXT(t7q_header, requestID),
    VLOX_LINE_TEXT(t7q_header, time),
    VLOX_LINE_TEXT(t7q_header, resCode),
    VLOX_LINE_TEXT(t7q_header, resMsg),
};

constexpr vlox::dump_line news_channel_item_lines[] = {
    VLOX_LINE_TEXT(t7q_news_channel_item, channelId),
    VLOX_LINE_TEXT(t7q_news_channel_item, name),
};

constexpr vlox::dump_line news_channel_lines[] = {
    VLOX_LINE_SUB(t7q_news_channel, header, t7q_header_lines),
    VLOX_LINE_INT(t7q_news_channel, totalNum),
    VLOX_LINE_ARRAY(t7q_news_channel, totalNum, channelList, "channel ", "", 0,
                    news_channel_item_lines),
};

constexpr vlox::dump_line news_part_lines[] = {
    VLOX_LINE_TEXT(t7q_news_part, height),
    VLOX_LINE_TEXT(t7q_news_part, width),
    VLOX_LINE_TEXT(t7q_news_part, url),
    VLOX_LINE_TEXT(t7q_news_part, text),
};

constexpr vlox::dump_line news_image_lines[] = {
    VLOX_LINE_TEXT(t7q_news_image, height),
    VLOX_LINE_TEXT(t7q_news_image, width),
    VLOX_LINE_TEXT(t7q_news_image, url),
};

constexpr vlox::dump_line news_item_lines[] = {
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
constexpr vlox::dump_line news_page_lines[] = {
    VLOX_LINE_TEXT(t7q_news_page, allNum),
    VLOX_LINE_TEXT(t7q_news_page, allPages),
    VLOX_LINE_INT_AS(t7q_news_page, contentlist_count, "list_cnt"),
    VLOX_LINE_TEXT(t7q_news_page, currentPage),
    VLOX_LINE_ARRAY(t7q_news_page, contentlist_count, contentlist, "item ", "", 0, news_item_lines),
};

constexpr vlox::dump_line news_lines[] = {
    VLOX_LINE_SUB(t7q_news, header, t7q_header_lines),
    VLOX_LINE_SUB(t7q_news, page, news_page_lines),
};

// The city lists: "city_cnt", then per city its index and its lines. Only
// the search shows the province; the current city shows the area code that
// it never reads, always (null).
constexpr vlox::dump_line city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};
constexpr vlox::dump_line found_city_lines[] = {
    VLOX_LINE_TEXT(t7q_weather_city_item, prov),
    VLOX_LINE_TEXT(t7q_weather_city_item, city),
    VLOX_LINE_TEXT(t7q_weather_city_item, area_code),
};

constexpr vlox::dump_line weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_city, cityList_count, cityList, "", ":", 0, city_lines),
};
constexpr vlox::dump_line search_weather_city_lines[] = {
    VLOX_LINE_SUB(t7q_search_weather_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_search_weather_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_search_weather_city, cityList_count, cityList, "", ":", 0,
                    found_city_lines),
};
constexpr vlox::dump_line weather_current_city_lines[] = {
    VLOX_LINE_SUB(t7q_weather_current_city, header, t7q_header_lines),
    VLOX_LINE_INT_AS(t7q_weather_current_city, cityList_count, "city_cnt"),
    VLOX_LINE_ARRAY(t7q_weather_current_city, cityList_count, cityList, "", ":", 0, city_lines),
};

// The report's texts under their keys (so its own "time" follows the
// header's), then the days without a count line.
constexpr vlox::dump_line forecast_lines[] = {VLOX_LINE_FIELDS(t7q_weather_forecast)};
constexpr vlox::dump_line weather_lines[] = {
    VLOX_LINE_SUB(t7q_weather, header, t7q_header_lines),
    VLOX_LINE_FIELDS_OF(t7q_weather, weather_content),
    VLOX_LINE_ARRAY(t7q_weather, weatherlist_count, weatherlist, "", ":", 0, forecast_lines),
};

// Reads the portal header from the top level; a missing member stays null.
void t7q_read_header(const node *root, t7q_header *header) {
    // Texts only: the fill cannot fail (a text that cannot be copied stays
    // null and is reported by the copy itself).
    (void)vlox::fill_record(root, header, vlox::desc_of<t7q_header>::value);
}

// The cities of a list or a search, in the shape `city`. An empty list is a
// failure: these messages always name at least one city. `func` names the
// message's parse operation in the reports.
int32_t t7q_fill_city_list(const char *func, const node *list, int32_t *count,
                           t7q_weather_city_item **cities, const vlox::record_desc &city) {
    if (list->len == 0)
        return vlox::report_error(func, __LINE__);
    if (vlox::fill_block(list, count, cities, city) != fill_status::ok)
        return vlox::report_error(func, __LINE__);
    return VLOX_OK;
}

} // namespace

// ---------------------------------------------------------------------------
// 1: news channel list
// ---------------------------------------------------------------------------

int32_t t7q_parse_news_channel(const node *root, vlox_json_msg *msg) {
    t7q_news_channel &rec = msg->payload.t7q_news_channel;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    // The announced count stands beside "resContent", not inside it.
    yajl_tree_get_int(root, "totalNum", &rec.totalNum);
    const node *list = vlox::tree_get(content, "channelList", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    const auto len = static_cast<int32_t>(list->len);
    if (rec.totalNum != len) {
        vlox::dump_writer w(stdout);
        w.put("[");
        w.put(__func__);
        w.put("][");
        w.put_int(__LINE__);
        w.put("] BUG: totalNum ");
        w.put_int(rec.totalNum);
        w.put(", array_len ");
        w.put_int(len);
        w.put("\n");
    }
    // The list itself counts: fill_block stores its length into totalNum. An
    // empty list still gets its (empty) block.
    if (vlox::fill_block(list, &rec.totalNum, &rec.channelList) != fill_status::ok)
        return vlox::report_error(__func__, __LINE__);
    return VLOX_OK;
}

void t7q_free_news_channel(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_news_channel, t7q_news_channel_desc);
}

void t7q_dump_news_channel(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_news_channel,
                      news_channel_lines);
}

// ---------------------------------------------------------------------------
// 2: news page
// ---------------------------------------------------------------------------

namespace {

// The items of a news page: each item's texts, then its content parts.
// False when a block cannot be allocated.
bool fill_news_items(const node *list, vlox::element_block &items) {
    for (const node *e = list->u.first; e; e = e->next) {
        auto *item = static_cast<t7q_news_item *>(items.next());
        if (!item ||
            vlox::fill_record(e, item, vlox::desc_of<t7q_news_item>::value) != fill_status::ok)
            return false;
        // An item without a part list is complete: its images are not read.
        if (!vlox::tree_get(e, "allList", vlox::node_array))
            continue;
        if (vlox::fill_array(e, "imageurls", &item->imageurls_count, &item->imageurls) !=
            fill_status::ok)
            return false;
    }
    return true;
}

} // namespace

int32_t t7q_parse_news(const node *root, vlox_json_msg *msg) {
    t7q_news &rec = msg->payload.t7q_news;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    const node *page = vlox::tree_get(content, "page", vlox::node_object);
    if (!page)
        return vlox::report_error(__func__, __LINE__);
    // The page's texts; its item list is read below.
    (void)vlox::fill_record(page, &rec.page, vlox::desc_of<t7q_news_page>::value);
    const node *list = vlox::tree_get(page, "contentlist", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    rec.page.contentlist_count = static_cast<int32_t>(list->len);
    // An empty page has no item block.
    if (list->len == 0)
        return VLOX_OK;
    vlox::element_block items(list->len, vlox::desc_of<t7q_news_item>::value);
    if (!items.opened())
        return vlox::report_error(__func__, __LINE__);
    bool filled = fill_news_items(list, items);
    // The items go to the record however far they were filled.
    if (items.close(&rec.page.contentlist) != fill_status::ok || !filled)
        return vlox::report_error(__func__, __LINE__);
    return VLOX_OK;
}

void t7q_free_news(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_news, t7q_news_desc);
}

void t7q_dump_news(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_news, news_lines);
}

// ---------------------------------------------------------------------------
// 3: weather city list
// ---------------------------------------------------------------------------

int32_t t7q_parse_weather_city(const node *root, vlox_json_msg *msg) {
    t7q_weather_city &rec = msg->payload.t7q_weather_city;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    const node *list = vlox::tree_get(content, "cityList", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    return t7q_fill_city_list(__func__, list, &rec.cityList_count, &rec.cityList, listed_city);
}

void t7q_free_weather_city(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_weather_city, t7q_weather_city_desc);
}

void t7q_dump_weather_city(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_weather_city,
                      weather_city_lines);
}

// ---------------------------------------------------------------------------
// 4: weather report
// ---------------------------------------------------------------------------

int32_t t7q_parse_weather(const node *root, vlox_json_msg *msg) {
    t7q_weather &rec = msg->payload.t7q_weather;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    // The 27 texts, read before the forecast: a missing forecast fails the
    // parse with them already stored.
    (void)vlox::fill_record(content, &rec, weather_content);
    const node *days = vlox::tree_get(content, "weatherlist", vlox::node_array);
    if (!days)
        return vlox::report_error(__func__, __LINE__);
    // An empty forecast still gets its (empty) block.
    if (vlox::fill_block(days, &rec.weatherlist_count, &rec.weatherlist) != fill_status::ok)
        return vlox::report_error(__func__, __LINE__);
    return VLOX_OK;
}

void t7q_free_weather(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_weather, t7q_weather_desc);
}

void t7q_dump_weather(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_weather, weather_lines);
}

// ---------------------------------------------------------------------------
// 19: weather city search
// ---------------------------------------------------------------------------

// The found cities are the "resContent" array itself.
int32_t t7q_parse_search_weather_city(const node *root, vlox_json_msg *msg) {
    t7q_search_weather_city &rec = msg->payload.t7q_search_weather_city;
    t7q_read_header(root, &rec.header);
    const node *list = vlox::tree_get(root, "resContent", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    return t7q_fill_city_list(__func__, list, &rec.cityList_count, &rec.cityList, found_city);
}

void t7q_free_search_weather_city(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_search_weather_city, t7q_search_weather_city_desc);
}

void t7q_dump_search_weather_city(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_search_weather_city,
                      search_weather_city_lines);
}

// ---------------------------------------------------------------------------
// 20: current weather city
// ---------------------------------------------------------------------------

// The current city is the "resContent" object itself: always one city. The
// count is stored before its block is allocated; without the block the
// parse fails, and the release copes with a count of 1 and no block.
int32_t t7q_parse_weather_current_city(const node *root, vlox_json_msg *msg) {
    t7q_weather_current_city &rec = msg->payload.t7q_weather_current_city;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    rec.cityList_count = 1;
    rec.cityList =
        static_cast<t7q_weather_city_item *>(vlox::alloc_block(1, sizeof(t7q_weather_city_item)));
    if (!rec.cityList)
        return vlox::report_error(__func__, __LINE__);
    // One text: the fill cannot fail.
    (void)vlox::fill_record(content, rec.cityList, current_city);
    return VLOX_OK;
}

void t7q_free_weather_current_city(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_weather_current_city, t7q_weather_current_city_desc);
}

void t7q_dump_weather_current_city(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_weather_current_city,
                      weather_current_city_lines);
}
