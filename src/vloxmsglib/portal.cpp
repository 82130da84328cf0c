// Portal content service messages.
//
// Every portal message is one object: the header members "requestID", "time",
// "resCode" and "resMsg" at the top level, read first and never required, and
// the content under "resContent". Every failure prints "[func][line] Error"
// and gives -1; whatever was stored before it is released by the frame.
#include "portal_records.h"
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;
using namespace vlox::portal;

namespace {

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
