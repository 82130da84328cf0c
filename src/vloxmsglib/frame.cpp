// The message frame: the envelope, the dispatch table and the two exported
// entry points.
#include "vloxmsg_internal.h"

#include <cstddef>
#include <cstring>

// Rows in search order; a type number stands in one row only.
const vlox_callback callbacks[] = {
    {6001, parse_weather_city, free_weather_city, dump_weather_city, "weather_city", "vehicle"},
    {6002, parse_weather_info, free_weather_info, dump_weather_info, "weather_info", "vehicle"},
    {1, t7q_parse_news_channel, t7q_free_news_channel, t7q_dump_news_channel, "t7q_news_channel",
     "portal"},
    {2, t7q_parse_news, t7q_free_news, t7q_dump_news, "t7q_news", "portal"},
    {5, xm_parse_categories_list, xm_free_categories_list, xm_dump_categories_list,
     "xm_categories_list", "audio"},
    {6, xm_parse_tag_list, xm_free_tag_list, xm_dump_tag_list, "xm_tag_list", "audio"},
    {7, xm_parse_albums_list, xm_free_albums_list, xm_dump_albums_list, "xm_albums_list", "audio"},
    {8, xm_parse_albums_browse, xm_free_albums_browse, xm_dump_albums_browse, "xm_albums_browse",
     "audio"},
    {21, baidu_parse_music_list, baidu_free_music_list, baidu_dump_music_list, "baidu_music_list",
     "music"},
};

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
        std::printf("[%s] Out of memory.\n", __func__);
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

extern "C" VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg,
                                                int32_t msg_type) {
    if (!json || !msg) {
        std::printf("[%s] BUG, invalid params\n", __func__);
        return VLOX_ERR_PARAMS;
    }

    vlox_json_msg *m = nullptr;
    if (vlox_alloc_msg(&m) != VLOX_OK)
        return VLOX_ERR_NOMEM;

    char err[1024];
    alignas(std::max_align_t) char scratch[4096]; // the first arena block of a small message
    vlox::tree *t = nullptr;
    switch (
        vlox::tree_parse(json, std::strlen(json), err, sizeof err, &t, scratch, sizeof scratch)) {
    case vlox::tree_status::ok:
        break;
    case vlox::tree_status::no_memory:
        std::printf("[%s] Out of memory.\n", __func__);
        vlox_delete_json_msg(m);
        return VLOX_ERR_NOMEM;
    case vlox::tree_status::syntax:
        std::printf("[%s] yajl parse error: ", __func__);
        if (err[0] != '\0')
            std::printf(" %s", err);
        else
            std::printf("unknown error");
        std::printf("\n");
        vlox_delete_json_msg(m);
        return VLOX_ERR_PARSE;
    }

    m->msg_type = msg_type;
    const vlox_callback *row = find_row(msg_type);
    int32_t rc = row ? row->parse(vlox::tree_root(t), m) : VLOX_ERR_NO_TYPE;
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
