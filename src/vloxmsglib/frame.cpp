// The message frame: the envelope, the dispatch table and the two exported
// entry points.
#include "vloxmsg_internal.h"

#include <cstddef>
#include <cstring>

// Rows in search order; a type number stands in one row only. The
// around-POI search result has no number of the service's own: it is
// registered as 4004, after the service's rows.
#define ROW(type, parse, free, dump, payload, family)                                              \
    { type, parse, free, dump, #payload, family, &payload##_desc, #parse }
const vlox_callback callbacks[] = {
    ROW(6001, parse_weather_city, free_weather_city, dump_weather_city, weather_city, "vehicle"),
    ROW(6002, parse_weather_info, free_weather_info, dump_weather_info, weather_info, "vehicle"),
    ROW(8001, parse_team_list, free_team_list, dump_team_list, team_list, "vehicle"),
    ROW(8005, parse_member_list, free_member_list, dump_member_list, member_list, "vehicle"),
    ROW(8004, parse_member_loc, free_member_loc, dump_member_loc, member_loc, "vehicle"),
    ROW(5001, parse_news_type, free_news_type, dump_news_type, news_type, "vehicle"),
    ROW(5004, parse_news, free_news, dump_news, news, "vehicle"),
    ROW(2002, parse_short_msg_type, free_short_msg_type, dump_short_msg_type, short_msg_type,
        "vehicle"),
    ROW(2003, parse_short_msg_list, free_short_msg_list, dump_short_msg_list, short_msg_list,
        "vehicle"),
    ROW(2004, parse_short_msg_detail, free_short_msg_detail, dump_short_msg_detail,
        short_msg_detail, "vehicle"),
    ROW(2005, parse_msg_single_attach, free_msg_single_attach, dump_msg_single_attach,
        msg_single_attach, "vehicle"),
    ROW(7001, parse_maintain_list, free_maintain_list, dump_maintain_list, maintain_list,
        "vehicle"),
    ROW(7002, parse_maintain_status, free_maintain_status, dump_maintain_status, maintain_status,
        "vehicle"),
    ROW(3001, parse_one_key_route, free_one_key_route, dump_one_key_route, one_key_route,
        "vehicle"),
    ROW(4001, parse_net_key_search_res, free_net_key_search_res, dump_net_key_search_res,
        net_key_search_res, "vehicle"),
    ROW(4002, parse_net_poi_search_res, free_net_poi_search_res, dump_net_poi_search_res,
        net_poi_search_res, "vehicle"),
    ROW(4003, parse_net_cross_search_res, free_net_cross_search_res, dump_net_cross_search_res,
        net_cross_search_res, "vehicle"),
    ROW(2006, parse_send_to_car, free_send_to_car, dump_send_to_car, send_to_car, "vehicle"),
    ROW(1, t7q_parse_news_channel, t7q_free_news_channel, t7q_dump_news_channel, t7q_news_channel,
        "portal"),
    ROW(2, t7q_parse_news, t7q_free_news, t7q_dump_news, t7q_news, "portal"),
    ROW(3, t7q_parse_weather_city, t7q_free_weather_city, t7q_dump_weather_city, t7q_weather_city,
        "portal"),
    ROW(4, t7q_parse_weather, t7q_free_weather, t7q_dump_weather, t7q_weather, "portal"),
    ROW(5, xm_parse_categories_list, xm_free_categories_list, xm_dump_categories_list,
        xm_categories_list, "audio"),
    ROW(6, xm_parse_tag_list, xm_free_tag_list, xm_dump_tag_list, xm_tag_list, "audio"),
    ROW(7, xm_parse_albums_list, xm_free_albums_list, xm_dump_albums_list, xm_albums_list, "audio"),
    ROW(8, xm_parse_albums_browse, xm_free_albums_browse, xm_dump_albums_browse, xm_albums_browse,
        "audio"),
    ROW(9, xm_parse_live_province, xm_free_live_province, xm_dump_live_province, xm_live_province,
        "audio"),
    ROW(10, xm_parse_live_city, xm_free_live_city, xm_dump_live_city, xm_live_city, "audio"),
    ROW(11, xm_parse_live_radio_of_city, xm_free_live_radio_of_city, xm_dump_live_radio_of_city,
        xm_live_radio_of_city, "audio"),
    ROW(12, xm_parse_rank_list, xm_free_rank_list, xm_dump_rank_list, xm_rank_list, "audio"),
    ROW(13, xm_parse_rank_album, xm_free_rank_album, xm_dump_rank_album, xm_rank_album, "audio"),
    ROW(14, xm_parse_search_albums, xm_free_search_albums, xm_dump_search_albums, xm_search_albums,
        "audio"),
    ROW(15, xm_parse_search_tracks, xm_free_search_tracks, xm_dump_search_tracks, xm_search_tracks,
        "audio"),
    ROW(16, xm_parse_current_radio_info, xm_free_current_radio_info, xm_dump_current_radio_info,
        xm_current_radio_info, "audio"),
    ROW(17, xm_parse_play_progress, xm_free_play_progress, xm_dump_play_progress, xm_play_progress,
        "audio"),
    ROW(18, xm_parse_track_play_started, xm_free_track_play_started, xm_dump_track_play_started,
        xm_track_play_started, "audio"),
    ROW(19, t7q_parse_search_weather_city, t7q_free_search_weather_city,
        t7q_dump_search_weather_city, t7q_search_weather_city, "portal"),
    ROW(20, t7q_parse_weather_current_city, t7q_free_weather_current_city,
        t7q_dump_weather_current_city, t7q_weather_current_city, "portal"),
    ROW(21, baidu_parse_music_list, baidu_free_music_list, baidu_dump_music_list, baidu_music_list,
        "music"),
    ROW(22, baidu_parse_play_cb, baidu_free_play_cb, baidu_dump_play_cb, baidu_play_cb, "music"),
    ROW(23, baidu_parse_player_status, baidu_free_player_status, baidu_dump_player_status,
        baidu_player_status, "music"),
    ROW(24, baidu_parse_play_position, baidu_free_play_position, baidu_dump_play_position,
        baidu_play_position, "music"),
    ROW(25, baidu_parse_play_progress, baidu_free_play_progress, baidu_dump_play_progress,
        baidu_play_progress, "music"),
    ROW(26, baidu_parse_play_freecnt, baidu_free_play_freecnt, baidu_dump_play_freecnt,
        baidu_play_freecnt, "music"),
    ROW(30, xm_parse_play_status, xm_free_play_status, xm_dump_play_status, xm_play_status,
        "audio"),
    ROW(4004, parse_net_around_poi_search_res, free_net_around_poi_search_res,
        dump_net_around_poi_search_res, net_around_poi_search_res, "vehicle"),
};
#undef ROW

const int32_t callback_cnt = static_cast<int32_t>(sizeof callbacks / sizeof callbacks[0]);

namespace {

const vlox_callback *find_row(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return &callbacks[i];
    }
    return nullptr;
}

} // namespace

int32_t vlox_alloc_msg(vlox_json_msg **msg) noexcept {
    auto *m = static_cast<vlox_json_msg *>(__zalloc(sizeof(vlox_json_msg)));
    if (!m) {
        vlox::report(__func__, " Out of memory.");
        return VLOX_ERR_NOMEM;
    }
    *msg = m;
    return VLOX_OK;
}

int32_t vlox_clear_msg(vlox_json_msg *msg) noexcept {
    const vlox_callback *row = find_row(msg->msg_type);
    if (!row)
        return VLOX_ERR_NO_TYPE;
    row->free(msg);
    return VLOX_OK;
}

namespace {

// "[vlox_parse_json_msg] yajl parse error: ", then " " and the parser's
// error text, or "unknown error", then a newline: one report.
void report_parse_error(const char *func, std::string_view err) {
    vlox::dump_writer w(stdout);
    w.put("[");
    w.put(func);
    w.put("] yajl parse error: ");
    if (err.empty()) {
        w.put("unknown error");
    } else {
        w.put(" ");
        w.put(err);
    }
    w.put("\n");
}

// The report and result of a block that the message's parse could not
// have: its family's, under the name of the row's parse operation.
int32_t report_block_failure(const vlox_callback *row, int line) {
    if (std::strcmp(row->family, "vehicle") == 0) {
        vlox::report_at(row->parse_name, line, ", malloc failed");
        return VLOX_ERR_NOMEM;
    }
    return vlox::report_error(row->parse_name, line);
}

} // namespace

extern "C" VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg,
                                                int32_t msg_type) {
    if (!json || !msg) {
        vlox::report(__func__, " BUG, invalid params");
        return VLOX_ERR_PARAMS;
    }

    vlox_json_msg *m = nullptr;
    if (vlox_alloc_msg(&m) != VLOX_OK)
        return VLOX_ERR_NOMEM;

    vlox::tree *t = nullptr;
    switch (vlox::tree_parse(json, std::strlen(json), &t)) {
    case vlox::tree_status::ok:
        break;
    case vlox::tree_status::no_memory:
        vlox::report(__func__, " Out of memory.");
        vlox_delete_json_msg(m);
        return VLOX_ERR_NOMEM;
    case vlox::tree_status::syntax:
        report_parse_error(__func__, vlox::tree_error(t));
        vlox::tree_free(t);
        vlox_delete_json_msg(m);
        return VLOX_ERR_PARSE;
    }

    m->msg_type = msg_type;
    const vlox_callback *row = find_row(msg_type);
    int32_t rc = row ? row->parse(vlox::tree_root(t), m) : VLOX_ERR_NO_TYPE;
    // The record's large element blocks get their heap blocks now that all
    // its texts are copied (helpers.cpp says why); one that cannot ends the
    // parse as a block its parse could not allocate does. Before the tree
    // goes: the blocks then lie beyond the tree's memory, which stays free
    // for the next message rather than being merged into the top of the
    // heap and handed back to the system (settled after it, a 200-city
    // weather report took 9% more instructions, a list of 3,000 teams 12%:
    // the next tree had to grow the heap, and glibc's malloc merges its
    // fast lists first).
    if (rc == VLOX_OK && vlox::settle_blocks(m, *row->desc) != vlox::fill_status::ok)
        rc = report_block_failure(row, __LINE__);
    // The record holds copies of everything it needs: the tree goes before
    // the dump, which keeps the peak heap of a call low.
    vlox::tree_free(t);

    if (rc != VLOX_OK) {
        vlox_delete_json_msg(m);
        return rc;
    }
    row->dump(m);
    *msg = m;
    return VLOX_OK;
}

extern "C" VLOX_API int32_t vlox_delete_json_msg(vlox_json_msg *msg) {
    if (!msg)
        return VLOX_OK;
    vlox_clear_msg(msg);
    vlox_free(msg);
    return VLOX_OK;
}
