// Audio content service messages.
//
// Every message carries the result header "interfaceGroup", "resultCode" and
// "resultMsg" at the root and its result under "retData". List messages have
// an array of elements there and start their payload with the fields of
// xm_common_data; paged list messages also carry "total_page",
// "current_page" and "total_count" and start with xm_common_page_data. The
// header parses never fail: a missing or non-array "retData" is an empty
// list. The only failure of a list parse is a block that cannot be
// allocated ("[func][line] Error", -1). Object messages have one object
// there, which they require (the same report and -1 without it), and start
// their payload with the three header texts, followed by its fields.
#include "vloxmsg_internal.h"

#include <type_traits>

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

// The result headers: what their parses read from the root. A list payload
// starts with its header's fields, at the header's offsets (checked where
// each payload is described), so these descriptions serve every payload.
template <>
struct vlox::desc_of<xm_common_data> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_common_data, interfaceGroup),
        VLOX_TEXT(xm_common_data, resultCode),
        VLOX_TEXT(xm_common_data, resultMsg),
    };
    static constexpr record_desc value = make_record<xm_common_data>(fields);
};

template <>
struct vlox::desc_of<xm_common_page_data> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_common_page_data, interfaceGroup), VLOX_TEXT(xm_common_page_data, resultCode),
        VLOX_TEXT(xm_common_page_data, resultMsg),      VLOX_INT(xm_common_page_data, total_page),
        VLOX_INT(xm_common_page_data, current_page),    VLOX_INT(xm_common_page_data, total_count),
    };
    static constexpr record_desc value = make_record<xm_common_page_data>(fields);
};

namespace {

template <class T, class H>
constexpr bool has_header_fields() {
    return std::is_same_v<decltype(T::interfaceGroup), char *> &&
           std::is_same_v<decltype(T::resultCode), char *> &&
           std::is_same_v<decltype(T::resultMsg), char *> &&
           std::is_same_v<decltype(T::retData_count), int32_t> &&
           std::is_pointer_v<decltype(T::retData)> &&
           offsetof(T, interfaceGroup) == offsetof(H, interfaceGroup) &&
           offsetof(T, resultCode) == offsetof(H, resultCode) &&
           offsetof(T, resultMsg) == offsetof(H, resultMsg) &&
           offsetof(T, retData_count) == offsetof(H, retData_count) &&
           offsetof(T, retData) == offsetof(H, retData);
}

// The header fields that the list payload T starts with, filled by the
// header parse: xm_common_data's.
template <class T>
constexpr vlox::field_desc common_header() {
    static_assert(has_header_fields<T, xm_common_data>() && sizeof(T) == sizeof(xm_common_data),
                  "a list payload has the fields of xm_common_data at its offsets");
    return vlox::field_desc{
        {}, vlox::field_kind::record, true, 0, 0, &vlox::desc_of<xm_common_data>::value};
}

// The same for a paged list payload: xm_common_page_data's fields, the
// paging integers included.
template <class T>
constexpr vlox::field_desc page_header() {
    static_assert(has_header_fields<T, xm_common_page_data>() &&
                      std::is_same_v<decltype(T::total_page), int32_t> &&
                      std::is_same_v<decltype(T::current_page), int32_t> &&
                      std::is_same_v<decltype(T::total_count), int32_t> &&
                      offsetof(T, total_page) == offsetof(xm_common_page_data, total_page) &&
                      offsetof(T, current_page) == offsetof(xm_common_page_data, current_page) &&
                      offsetof(T, total_count) == offsetof(xm_common_page_data, total_count) &&
                      sizeof(T) == sizeof(xm_common_page_data),
                  "a paged list payload has the fields of xm_common_page_data at its offsets");
    return vlox::field_desc{
        {}, vlox::field_kind::record, true, 0, 0, &vlox::desc_of<xm_common_page_data>::value};
}

// The header texts that the object payload T starts with, read from the
// root by the object parse: xm_common_data's three texts, at its offsets.
template <class T>
constexpr vlox::field_desc object_header() {
    static_assert(std::is_same_v<decltype(T::interfaceGroup), char *> &&
                      std::is_same_v<decltype(T::resultCode), char *> &&
                      std::is_same_v<decltype(T::resultMsg), char *> &&
                      offsetof(T, interfaceGroup) == offsetof(xm_common_data, interfaceGroup) &&
                      offsetof(T, resultCode) == offsetof(xm_common_data, resultCode) &&
                      offsetof(T, resultMsg) == offsetof(xm_common_data, resultMsg),
                  "an object payload starts with the header texts of xm_common_data");
    return vlox::field_desc{
        {}, vlox::field_kind::record, true, 0, 0, &vlox::desc_of<xm_common_data>::value};
}

} // namespace

// A list payload: its header's fields, then "retData", whose elements the
// list parse reads by its own rule.
#define XM_LIST(T) common_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)
#define XM_PAGED_LIST(T) page_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)
// An object payload: the header texts, then the fields that `part` (of T)
// describes, read from the required "retData" object by the object parse.
#define XM_OBJECT(T, part) object_header<T>(), VLOX_OBJECT_MANUAL(T, "retData", part)

template <>
struct vlox::desc_of<xm_category> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_category, category_name),
        VLOX_TEXT(xm_category, cover_url_large),
        VLOX_TEXT(xm_category, cover_url_middle),
        VLOX_TEXT(xm_category, cover_url_small),
        VLOX_INT(xm_category, id),
    };
    static constexpr record_desc value = make_record<xm_category>(fields);
};

template <>
struct vlox::desc_of<xm_tag> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_tag, tag_name),
    };
    static constexpr record_desc value = make_record<xm_tag>(fields);
};

template <>
struct vlox::desc_of<xm_album> {
    static constexpr field_desc fields[] = {
        VLOX_INT(xm_album, id),
        VLOX_TEXT(xm_album, album_title),
        VLOX_TEXT(xm_album, cover_url_middle),
        VLOX_TEXT(xm_album, cover_url_large),
        VLOX_TEXT(xm_album, cover_url_small),
        VLOX_TEXT(xm_album, album_tags),
        VLOX_TEXT(xm_album, album_intro),
    };
    static constexpr record_desc value = make_record<xm_album>(fields);
};

template <>
struct vlox::desc_of<xm_subordinated_album> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_subordinated_album, album_title),
        VLOX_TEXT(xm_subordinated_album, cover_url_large),
        VLOX_TEXT(xm_subordinated_album, cover_url_middle),
        VLOX_TEXT(xm_subordinated_album, cover_url_small),
        VLOX_INT(xm_subordinated_album, id),
    };
    static constexpr record_desc value = make_record<xm_subordinated_album>(fields);
};

// In reading order: the track's own fields, then the album it belongs to
// (all null and 0 when "subordinated_album" is not an object).
template <>
struct vlox::desc_of<xm_browse_track> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_browse_track, cover_url_large),
        VLOX_TEXT(xm_browse_track, cover_url_middle),
        VLOX_TEXT(xm_browse_track, cover_url_small),
        VLOX_INT(xm_browse_track, duration),
        VLOX_INT(xm_browse_track, id),
        VLOX_TEXT(xm_browse_track, track_title),
        VLOX_RECORD(xm_browse_track, subordinated_album),
    };
    static constexpr record_desc value = make_record<xm_browse_track>(fields);
};

template <>
struct vlox::desc_of<xm_province> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_province, province_name),
        VLOX_INT(xm_province, province_code),
        VLOX_INT(xm_province, id),
    };
    static constexpr record_desc value = make_record<xm_province>(fields);
};

// Read with the id last, although it comes first in the record.
template <>
struct vlox::desc_of<xm_city> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_city, city_name),
        VLOX_INT(xm_city, city_code),
        VLOX_INT(xm_city, id),
    };
    static constexpr record_desc value = make_record<xm_city>(fields);
};

template <>
struct vlox::desc_of<xm_radio> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_radio, cover_url_large),
        VLOX_TEXT(xm_radio, cover_url_small),
        VLOX_TEXT(xm_radio, program_name),
        VLOX_TEXT(xm_radio, radio_name),
        VLOX_INT(xm_radio, id),
    };
    static constexpr record_desc value = make_record<xm_radio>(fields);
};

template <>
struct vlox::desc_of<xm_rank_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_rank_item, content_type),
        VLOX_TEXT(xm_rank_item, title),
        VLOX_INT(xm_rank_item, id),
    };
    static constexpr record_desc value = make_record<xm_rank_item>(fields);
};

// In reading order: the texts, the integers, then the items, whose block
// the rank list's parse allocates by its own rule.
template <>
struct vlox::desc_of<xm_rank> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_rank, rank_title),
        VLOX_TEXT(xm_rank, cover_url),
        VLOX_TEXT(xm_rank, rank_content_type),
        VLOX_TEXT(xm_rank, rank_sub_title),
        VLOX_TEXT(xm_rank, rank_first_item_title),
        VLOX_TEXT(xm_rank, rank_period_type),
        VLOX_TEXT(xm_rank, rank_key),
        VLOX_INT(xm_rank, category_id),
        VLOX_INT(xm_rank, rank_first_item_id),
        VLOX_INT(xm_rank, rank_item_num),
        VLOX_INT(xm_rank, rank_order_num),
        VLOX_INT(xm_rank, rank_type),
        VLOX_ARRAY_MANUAL(xm_rank, index_rank_items_count, index_rank_items),
    };
    static constexpr record_desc value = make_record<xm_rank>(fields);
};

template <>
struct vlox::desc_of<xm_rank_album_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_rank_album_item, album_intro),
        VLOX_TEXT(xm_rank_album_item, album_tags),
        VLOX_TEXT(xm_rank_album_item, album_title),
        VLOX_TEXT(xm_rank_album_item, cover_url_middle),
        VLOX_INT(xm_rank_album_item, include_track_count),
        VLOX_INT(xm_rank_album_item, id),
    };
    static constexpr record_desc value = make_record<xm_rank_album_item>(fields);
};

template <>
struct vlox::desc_of<xm_search_album> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_search_album, album_intro),        VLOX_TEXT(xm_search_album, album_tags),
        VLOX_TEXT(xm_search_album, album_title),        VLOX_TEXT(xm_search_album, cover_url_large),
        VLOX_TEXT(xm_search_album, cover_url_middle),   VLOX_TEXT(xm_search_album, cover_url_small),
        VLOX_INT(xm_search_album, include_track_count), VLOX_INT(xm_search_album, id),
    };
    static constexpr record_desc value = make_record<xm_search_album>(fields);
};

// The album of a found track: its id, then its title.
template <>
struct vlox::desc_of<xm_search_track_album> {
    static constexpr field_desc fields[] = {
        VLOX_INT(xm_search_track_album, id),
        VLOX_TEXT(xm_search_track_album, album_title),
    };
    static constexpr record_desc value = make_record<xm_search_track_album>(fields);
};

// The track's own fields, then its album, which the track search reads
// itself (a track without one is reported).
template <>
struct vlox::desc_of<xm_search_track> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_search_track, track_title),
        VLOX_TEXT(xm_search_track, track_tags),
        VLOX_TEXT(xm_search_track, track_intro),
        VLOX_TEXT(xm_search_track, cover_url_large),
        VLOX_TEXT(xm_search_track, cover_url_middle),
        VLOX_TEXT(xm_search_track, cover_url_small),
        VLOX_INT(xm_search_track, duration),
        VLOX_INT(xm_search_track, id),
        VLOX_RECORD_MANUAL(xm_search_track, subordinated_album),
    };
    static constexpr record_desc value = make_record<xm_search_track>(fields);
};

// The announcer of a started track, in reading order.
template <>
struct vlox::desc_of<xm_announcer> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(xm_announcer, avatar_url),
        VLOX_TEXT(xm_announcer, id),
        VLOX_TEXT(xm_announcer, kind),
        VLOX_TEXT(xm_announcer, nickname),
    };
    static constexpr record_desc value = make_record<xm_announcer>(fields);
};

namespace {

// The fields of the object payloads read from "retData", in reading order.
// 16: the station on air; its id, an integer, comes last.
constexpr vlox::field_desc current_radio_fields[] = {
    VLOX_TEXT(xm_current_radio_info, radio_name),
    VLOX_TEXT(xm_current_radio_info, rate64TsUrl),
    VLOX_TEXT(xm_current_radio_info, cover_url_large),
    VLOX_TEXT(xm_current_radio_info, cover_url_small),
    VLOX_TEXT(xm_current_radio_info, rate24AacUrl),
    VLOX_TEXT(xm_current_radio_info, rate24TsUrl),
    VLOX_TEXT(xm_current_radio_info, rate64AacUrl),
    VLOX_TEXT(xm_current_radio_info, scheduleId),
    VLOX_TEXT(xm_current_radio_info, program_name),
    VLOX_TEXT(xm_current_radio_info, radio_desc),
    VLOX_TEXT(xm_current_radio_info, kind),
    VLOX_INT(xm_current_radio_info, id),
};
constexpr vlox::record_desc current_radio =
    vlox::make_record<xm_current_radio_info>(current_radio_fields);

// 17: the play position. The playback events send every value as a string.
constexpr vlox::field_desc play_progress_fields[] = {
    VLOX_TEXT(xm_play_progress, currPos),
    VLOX_TEXT(xm_play_progress, percent),
};
constexpr vlox::record_desc play_progress =
    vlox::make_record<xm_play_progress>(play_progress_fields);

// 18: the track, in the order it is read (not the record's), then its
// required announcer, which the parse looks up itself.
constexpr vlox::field_desc track_started_fields[] = {
    VLOX_TEXT(xm_track_play_started, cover_url_large),
    VLOX_TEXT(xm_track_play_started, cover_url_middle),
    VLOX_TEXT(xm_track_play_started, cover_url_small),
    VLOX_TEXT(xm_track_play_started, duration),
    VLOX_TEXT(xm_track_play_started, id),
    VLOX_TEXT(xm_track_play_started, track_intro),
    VLOX_TEXT(xm_track_play_started, track_tags),
    VLOX_TEXT(xm_track_play_started, track_title),
    VLOX_RECORD_MANUAL(xm_track_play_started, announcer),
};
constexpr vlox::record_desc track_started =
    vlox::make_record<xm_track_play_started>(track_started_fields);

// 30: the player state.
constexpr vlox::field_desc play_status_fields[] = {
    VLOX_TEXT(xm_play_status, playerState),
};
constexpr vlox::record_desc play_status = vlox::make_record<xm_play_status>(play_status_fields);

constexpr vlox::field_desc xm_categories_list_fields[] = {XM_LIST(xm_categories_list)};
constexpr vlox::field_desc xm_tag_list_fields[] = {XM_LIST(xm_tag_list)};
constexpr vlox::field_desc xm_albums_list_fields[] = {XM_PAGED_LIST(xm_albums_list)};
constexpr vlox::field_desc xm_albums_browse_fields[] = {XM_PAGED_LIST(xm_albums_browse)};
constexpr vlox::field_desc xm_live_province_fields[] = {XM_LIST(xm_live_province)};
constexpr vlox::field_desc xm_live_city_fields[] = {XM_LIST(xm_live_city)};
constexpr vlox::field_desc xm_live_radio_of_city_fields[] = {XM_PAGED_LIST(xm_live_radio_of_city)};
constexpr vlox::field_desc xm_rank_list_fields[] = {XM_LIST(xm_rank_list)};
constexpr vlox::field_desc xm_rank_album_fields[] = {XM_PAGED_LIST(xm_rank_album)};
constexpr vlox::field_desc xm_search_albums_fields[] = {XM_PAGED_LIST(xm_search_albums)};
constexpr vlox::field_desc xm_search_tracks_fields[] = {XM_PAGED_LIST(xm_search_tracks)};
constexpr vlox::field_desc xm_current_radio_info_fields[] = {
    XM_OBJECT(xm_current_radio_info, current_radio)};
constexpr vlox::field_desc xm_play_progress_fields[] = {XM_OBJECT(xm_play_progress, play_progress)};
constexpr vlox::field_desc xm_track_play_started_fields[] = {
    XM_OBJECT(xm_track_play_started, track_started)};
constexpr vlox::field_desc xm_play_status_fields[] = {XM_OBJECT(xm_play_status, play_status)};

} // namespace
constexpr vlox::record_desc xm_categories_list_desc =
    vlox::make_record<xm_categories_list>(xm_categories_list_fields);
constexpr vlox::record_desc xm_tag_list_desc = vlox::make_record<xm_tag_list>(xm_tag_list_fields);
constexpr vlox::record_desc xm_albums_list_desc =
    vlox::make_record<xm_albums_list>(xm_albums_list_fields);
constexpr vlox::record_desc xm_albums_browse_desc =
    vlox::make_record<xm_albums_browse>(xm_albums_browse_fields);
constexpr vlox::record_desc xm_live_province_desc =
    vlox::make_record<xm_live_province>(xm_live_province_fields);
constexpr vlox::record_desc xm_live_city_desc =
    vlox::make_record<xm_live_city>(xm_live_city_fields);
constexpr vlox::record_desc xm_live_radio_of_city_desc =
    vlox::make_record<xm_live_radio_of_city>(xm_live_radio_of_city_fields);
constexpr vlox::record_desc xm_rank_list_desc =
    vlox::make_record<xm_rank_list>(xm_rank_list_fields);
constexpr vlox::record_desc xm_rank_album_desc =
    vlox::make_record<xm_rank_album>(xm_rank_album_fields);
constexpr vlox::record_desc xm_search_albums_desc =
    vlox::make_record<xm_search_albums>(xm_search_albums_fields);
constexpr vlox::record_desc xm_search_tracks_desc =
    vlox::make_record<xm_search_tracks>(xm_search_tracks_fields);
constexpr vlox::record_desc xm_current_radio_info_desc =
    vlox::make_record<xm_current_radio_info>(xm_current_radio_info_fields);
constexpr vlox::record_desc xm_play_progress_desc =
    vlox::make_record<xm_play_progress>(xm_play_progress_fields);
constexpr vlox::record_desc xm_track_play_started_desc =
    vlox::make_record<xm_track_play_started>(xm_track_play_started_fields);
constexpr vlox::record_desc xm_play_status_desc =
    vlox::make_record<xm_play_status>(xm_play_status_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line common_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_data, resultCode),
    VLOX_LINE_TEXT(xm_common_data, resultMsg),
};

// The paging integers stand between the result code and the result message.
constexpr vlox::dump_line common_page_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_page_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_page_data, resultCode),
    VLOX_LINE_INT(xm_common_page_data, total_page),
    VLOX_LINE_INT(xm_common_page_data, current_page),
    VLOX_LINE_INT(xm_common_page_data, total_count),
    VLOX_LINE_TEXT(xm_common_page_data, resultMsg),
};

constexpr vlox::dump_line category_lines[] = {
    VLOX_LINE_TEXT(xm_category, category_name),
    VLOX_LINE_TEXT(xm_category, cover_url_large),
    VLOX_LINE_TEXT(xm_category, cover_url_middle),
    VLOX_LINE_TEXT(xm_category, cover_url_small),
    VLOX_LINE_INT(xm_category, id),
};

constexpr vlox::dump_line tag_lines[] = {
    VLOX_LINE_TEXT(xm_tag, tag_name),
};

constexpr vlox::dump_line album_lines[] = {
    VLOX_LINE_INT(xm_album, id),
    VLOX_LINE_TEXT(xm_album, album_title),
    VLOX_LINE_TEXT(xm_album, cover_url_middle),
    VLOX_LINE_TEXT(xm_album, cover_url_large),
    VLOX_LINE_TEXT(xm_album, cover_url_small),
    VLOX_LINE_TEXT(xm_album, album_tags),
    VLOX_LINE_TEXT(xm_album, album_intro),
};

constexpr vlox::dump_line subordinated_album_lines[] = {
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_large, "subordinated_album.cover_url_large"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_middle,
                      "subordinated_album.cover_url_middle"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_small, "subordinated_album.cover_url_small"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, album_title, "subordinated_album.album_title"),
    VLOX_LINE_INT_AS(xm_subordinated_album, id, "subordinated_album.id"),
};

constexpr vlox::dump_line browse_track_lines[] = {
    VLOX_LINE_TEXT(xm_browse_track, cover_url_large),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_middle),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_small),
    VLOX_LINE_INT(xm_browse_track, duration),
    VLOX_LINE_INT(xm_browse_track, id),
    VLOX_LINE_TEXT(xm_browse_track, track_title),
    VLOX_LINE_SUB(xm_browse_track, subordinated_album, subordinated_album_lines),
};

// A province and a city print their name after their numbers.
constexpr vlox::dump_line province_lines[] = {
    VLOX_LINE_INT(xm_province, province_code),
    VLOX_LINE_INT(xm_province, id),
    VLOX_LINE_TEXT(xm_province, province_name),
};

constexpr vlox::dump_line city_lines[] = {
    VLOX_LINE_INT(xm_city, city_code),
    VLOX_LINE_INT(xm_city, id),
    VLOX_LINE_TEXT(xm_city, city_name),
};

constexpr vlox::dump_line radio_lines[] = {VLOX_LINE_FIELDS(xm_radio)};

// A ranking: its texts and integers as read, the length of its item list,
// then its items under index lines of their own, restarting at 0 and flush
// left like the rankings' own.
constexpr vlox::dump_line rank_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_item)};
constexpr vlox::dump_line rank_lines[] = {
    VLOX_LINE_FIELDS(xm_rank),
    VLOX_LINE_INT_AS(xm_rank, index_rank_items_count, "index_rank_list_cnt"),
    VLOX_LINE_ARRAY(xm_rank, index_rank_items_count, index_rank_items, "", ":", 0, rank_item_lines),
};

constexpr vlox::dump_line rank_album_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_album_item)};

constexpr vlox::dump_line search_album_lines[] = {VLOX_LINE_FIELDS(xm_search_album)};

// A found track shows its album's id only, as "albumId".
constexpr vlox::dump_line search_track_album_lines[] = {
    VLOX_LINE_INT_AS(xm_search_track_album, id, "albumId"),
};
constexpr vlox::dump_line search_track_lines[] = {
    VLOX_LINE_TEXT(xm_search_track, track_title),
    VLOX_LINE_TEXT(xm_search_track, track_tags),
    VLOX_LINE_TEXT(xm_search_track, track_intro),
    VLOX_LINE_TEXT(xm_search_track, cover_url_large),
    VLOX_LINE_TEXT(xm_search_track, cover_url_middle),
    VLOX_LINE_TEXT(xm_search_track, cover_url_small),
    VLOX_LINE_INT(xm_search_track, duration),
    VLOX_LINE_INT(xm_search_track, id),
    VLOX_LINE_SUB(xm_search_track, subordinated_album, search_track_album_lines),
};

// The station on air: its fields as read, its id under "radio_id".
constexpr vlox::dump_line current_radio_info_lines[] = {
    VLOX_LINE_TEXT(xm_current_radio_info, interfaceGroup),
    VLOX_LINE_TEXT(xm_current_radio_info, resultCode),
    VLOX_LINE_TEXT(xm_current_radio_info, resultMsg),
    VLOX_LINE_TEXT(xm_current_radio_info, radio_name),
    VLOX_LINE_TEXT(xm_current_radio_info, rate64TsUrl),
    VLOX_LINE_TEXT(xm_current_radio_info, cover_url_large),
    VLOX_LINE_TEXT(xm_current_radio_info, cover_url_small),
    VLOX_LINE_TEXT(xm_current_radio_info, rate24AacUrl),
    VLOX_LINE_TEXT(xm_current_radio_info, rate24TsUrl),
    VLOX_LINE_TEXT(xm_current_radio_info, rate64AacUrl),
    VLOX_LINE_TEXT(xm_current_radio_info, scheduleId),
    VLOX_LINE_TEXT(xm_current_radio_info, program_name),
    VLOX_LINE_TEXT(xm_current_radio_info, radio_desc),
    VLOX_LINE_TEXT(xm_current_radio_info, kind),
    VLOX_LINE_INT_AS(xm_current_radio_info, id, "radio_id"),
};

constexpr vlox::dump_line play_progress_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_play_progress, xm_play_progress_desc),
};

// The started track prints its fields as read: the header texts, the
// track's, then the announcer's (whose id follows the track's own "id").
constexpr vlox::dump_line track_play_started_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_track_play_started, xm_track_play_started_desc),
};

// The player state prints as "status".
constexpr vlox::dump_line play_status_lines[] = {
    VLOX_LINE_TEXT(xm_play_status, interfaceGroup),
    VLOX_LINE_TEXT(xm_play_status, resultCode),
    VLOX_LINE_TEXT(xm_play_status, resultMsg),
    VLOX_LINE_TEXT_AS(xm_play_status, playerState, "status"),
};

} // namespace

// ---------------------------------------------------------------------------
// Result headers
// ---------------------------------------------------------------------------
//
// The header operations work on a list payload, whose first fields are the
// header's: the header's description reads and releases them, and the
// element block is reached at the header's offset of retData.

namespace {

// The element count and the still empty block of a list payload after its
// header parse: the length of "retData" when it is an array, else 0.
void start_list(const node *root, void *rec, uint32_t count_off, uint32_t block_off) {
    const node *list = vlox::tree_get(root, "retData", vlox::node_array);
    vlox::store_pointer(static_cast<char *>(rec) + block_off, nullptr);
    vlox::field_at<int32_t>(rec, count_off) = list ? static_cast<int32_t>(list->len) : 0;
}

} // namespace

int32_t xm_parse_common_data(const node *root, void *rec) {
    // Texts only: the fill cannot fail (a text that cannot be copied stays
    // null and is reported by the copy itself).
    (void)vlox::fill_record(root, rec, vlox::desc_of<xm_common_data>::value);
    start_list(root, rec, offsetof(xm_common_data, retData_count),
               offsetof(xm_common_data, retData));
    return VLOX_OK;
}

void xm_free_common_data(void *rec) {
    vlox::free_record(rec, vlox::desc_of<xm_common_data>::value);
    vlox_free(vlox::block_at(rec, offsetof(xm_common_data, retData)));
}

void xm_dump_common_data(vlox::dump_writer &w, const void *rec) {
    vlox::write_frame_open(w, vlox::dump_frame::dump_start, __func__);
    vlox::write_lines(w, rec, common_data_lines);
}

int32_t xm_parse_common_page_data(const node *root, void *rec) {
    // Texts and integers: the fill cannot fail.
    (void)vlox::fill_record(root, rec, vlox::desc_of<xm_common_page_data>::value);
    start_list(root, rec, offsetof(xm_common_page_data, retData_count),
               offsetof(xm_common_page_data, retData));
    return VLOX_OK;
}

void xm_free_common_page_data(void *rec) {
    vlox::free_record(rec, vlox::desc_of<xm_common_page_data>::value);
    vlox_free(vlox::block_at(rec, offsetof(xm_common_page_data, retData)));
}

void xm_dump_common_page_data(vlox::dump_writer &w, const void *rec) {
    vlox::write_frame_open(w, vlox::dump_frame::dump_start, __func__);
    vlox::write_lines(w, rec, common_page_data_lines);
}

// ---------------------------------------------------------------------------
// List procedures
// ---------------------------------------------------------------------------

namespace {

// The header of a list message: its parse, release and dump operations.
struct header_ops {
    int32_t (*parse)(const node *root, void *rec);
    void (*release)(void *rec);
    void (*dump)(vlox::dump_writer &w, const void *rec);
};
constexpr header_ops common = {xm_parse_common_data, xm_free_common_data, xm_dump_common_data};
constexpr header_ops paged = {xm_parse_common_page_data, xm_free_common_page_data,
                              xm_dump_common_page_data};

// The list of a list payload: its description's "retData" array.
const vlox::field_desc &list_of(const vlox::record_desc &d) {
    return d.fields[d.n_fields - 1];
}

// A message's own step for one element, run after the element's described
// fields are read: VLOX_OK, or the failure result after its report. `func`
// names the message's parse operation in the report.
using element_step = int32_t (*)(const char *func, const node *elem, void *rec);

// The elements of a list's block, each filled from its element of the array,
// then handed to `step` when there is one; VLOX_OK, or the failure result
// after its report.
int32_t fill_elements(const char *func, const node *arr, vlox::element_block &block,
                      element_step step) {
    for (const node *n = arr->u.first; n; n = n->next) {
        void *e = block.next();
        if (!e || vlox::fill_record(n, e, block.elem()) != fill_status::ok)
            return vlox::report_error(func, __LINE__);
        if (step) {
            int32_t rc = step(func, n, e);
            if (rc != VLOX_OK)
                return rc;
        }
    }
    return VLOX_OK;
}

// After the header parse, whose count came from "retData": no block for an
// empty list, else one zero-filled block of element records, each filled
// from its element of the array, then handed to `step` when there is one.
// `func` names the message's parse operation in the failure report.
int32_t fill_list(const char *func, const node *root, void *rec, const vlox::record_desc &d,
                  element_step step = nullptr) {
    const vlox::field_desc &list = list_of(d);
    const node *arr = vlox::tree_get(root, "retData", vlox::node_array);
    if (!arr || arr->len == 0)
        return VLOX_OK;
    vlox::element_block block(arr->len, *list.sub);
    if (!block.opened())
        return vlox::report_error(func, __LINE__);
    int32_t rc = fill_elements(func, arr, block, step);
    // The block goes to the record whatever the fill gave, as the release
    // expects; one that cannot is reported unless the fill already was.
    if (block.close(static_cast<char *>(rec) + list.offset) != fill_status::ok && rc == VLOX_OK)
        rc = vlox::report_error(func, __LINE__);
    return rc;
}

// List parse: the header, then the elements.
int32_t parse_list(const char *func, const node *root, void *rec, const vlox::record_desc &d,
                   const header_ops &header, element_step step = nullptr) {
    header.parse(root, rec);
    return fill_list(func, root, rec, d, step);
}

// List release: the element block and what its elements own, as a payload's
// block is released; then the header's texts (the header's release finds
// the block gone).
void free_list(void *rec, const vlox::record_desc &d, const header_ops &header) {
    vlox::free_array(rec, list_of(d));
    header.release(rec);
}

// List dump: the header's lines, then per element its index and `lines`; no
// closing line. Written in one piece.
template <class T, size_t N>
void dump_list(const T &rec, const header_ops &header, const vlox::dump_line (&lines)[N]) {
    const vlox::dump_line elements = VLOX_LINE_ARRAY(T, retData_count, retData, "", ":", 0, lines);
    vlox::dump_writer w(stdout);
    header.dump(w, &rec);
    vlox::write_lines(w, &rec, &elements, 1);
}

// Object parse: the header texts (the description's first field) from the
// root, then the required object of its last field, "retData", whose described
// fields are read from it. Without that object (missing, or of another
// kind) the parse fails: "[func][line] Error", -1. `*object` receives the
// object, for what the message reads from it itself.
int32_t parse_object(const char *func, const node *root, void *rec, const vlox::record_desc &d,
                     const node **object = nullptr) {
    // Texts and integers only: the fills cannot fail (a text that cannot be
    // copied stays null and is reported by the copy itself).
    const vlox::field_desc &header = d.fields[0];
    (void)vlox::fill_record(root, static_cast<char *>(rec) + header.offset, *header.sub);
    const vlox::field_desc &part = d.fields[d.n_fields - 1];
    const node *obj = vlox::tree_get(root, part.key, vlox::node_object);
    if (!obj)
        return vlox::report_error(func, __LINE__);
    (void)vlox::fill_record(obj, static_cast<char *>(rec) + part.offset, *part.sub);
    if (object)
        *object = obj;
    return VLOX_OK;
}

// Object dump: the lines alone, without frame lines.
template <size_t N>
void dump_object(const void *rec, const vlox::dump_line (&lines)[N]) {
    vlox::dump_record(nullptr, vlox::dump_frame::none, rec, lines);
}

} // namespace

// ---------------------------------------------------------------------------
// 5: category list
// ---------------------------------------------------------------------------

int32_t xm_parse_categories_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_categories_list, xm_categories_list_desc,
                      common);
}

void xm_free_categories_list(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_categories_list, xm_categories_list_desc, common);
}

void xm_dump_categories_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_categories_list, common, category_lines);
}

// ---------------------------------------------------------------------------
// 6: tag list
// ---------------------------------------------------------------------------

int32_t xm_parse_tag_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_tag_list, xm_tag_list_desc, common);
}

void xm_free_tag_list(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_tag_list, xm_tag_list_desc, common);
}

void xm_dump_tag_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_tag_list, common, tag_lines);
}

// ---------------------------------------------------------------------------
// 7: album page
// ---------------------------------------------------------------------------

int32_t xm_parse_albums_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_albums_list, xm_albums_list_desc, paged);
}

void xm_free_albums_list(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_albums_list, xm_albums_list_desc, paged);
}

void xm_dump_albums_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_albums_list, paged, album_lines);
}

// ---------------------------------------------------------------------------
// 8: album browse page
// ---------------------------------------------------------------------------

int32_t xm_parse_albums_browse(const node *root, vlox_json_msg *msg) {
    xm_albums_browse &rec = msg->payload.xm_albums_browse;
    paged.parse(root, &rec);
    // A browse page with total_page 0 carries no tracks: retData_count keeps
    // the length of "retData", but no block is allocated and none is read.
    if (rec.total_page == 0)
        return VLOX_OK;
    return fill_list(__func__, root, &rec, xm_albums_browse_desc);
}

// With total_page 0 the parse left retData null, so no track is walked.
void xm_free_albums_browse(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_albums_browse, xm_albums_browse_desc, paged);
}

void xm_dump_albums_browse(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_albums_browse, paged, browse_track_lines);
}

// ---------------------------------------------------------------------------
// 9: live radio provinces
// ---------------------------------------------------------------------------

int32_t xm_parse_live_province(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_live_province, xm_live_province_desc,
                      common);
}

void xm_free_live_province(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_live_province, xm_live_province_desc, common);
}

void xm_dump_live_province(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_live_province, common, province_lines);
}

// ---------------------------------------------------------------------------
// 10: live radio cities
// ---------------------------------------------------------------------------

int32_t xm_parse_live_city(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_live_city, xm_live_city_desc, common);
}

void xm_free_live_city(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_live_city, xm_live_city_desc, common);
}

void xm_dump_live_city(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_live_city, common, city_lines);
}

// ---------------------------------------------------------------------------
// 11: radio stations of a city
// ---------------------------------------------------------------------------

int32_t xm_parse_live_radio_of_city(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_live_radio_of_city,
                      xm_live_radio_of_city_desc, paged);
}

void xm_free_live_radio_of_city(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_live_radio_of_city, xm_live_radio_of_city_desc, paged);
}

void xm_dump_live_radio_of_city(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_live_radio_of_city, paged, radio_lines);
}

// ---------------------------------------------------------------------------
// 12: ranking list
// ---------------------------------------------------------------------------

namespace {

// The items of one ranking, read after its texts and integers. Unlike the
// nested-array rule, a present "index_rank_items" array always gets a block,
// a block of no items when it is empty; a missing one (or one of another
// kind) leaves count 0 and no block. A block that cannot be allocated fails
// the whole parse at once, with this ranking's count already stored.
int32_t read_rank_items(const char *func, const node *elem, void *rec) {
    auto &rank = *static_cast<xm_rank *>(rec);
    const node *items = vlox::tree_get(elem, "index_rank_items", vlox::node_array);
    if (items && vlox::fill_block(items, &rank.index_rank_items_count, &rank.index_rank_items) !=
                     fill_status::ok)
        return vlox::report_error(func, __LINE__);
    return VLOX_OK;
}

} // namespace

int32_t xm_parse_rank_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_rank_list, xm_rank_list_desc, common,
                      read_rank_items);
}

// Each ranking releases its items' texts and its item block with its own.
void xm_free_rank_list(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_rank_list, xm_rank_list_desc, common);
}

void xm_dump_rank_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_rank_list, common, rank_lines);
}

// ---------------------------------------------------------------------------
// 13: ranking album page
// ---------------------------------------------------------------------------

int32_t xm_parse_rank_album(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_rank_album, xm_rank_album_desc, paged);
}

void xm_free_rank_album(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_rank_album, xm_rank_album_desc, paged);
}

void xm_dump_rank_album(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_rank_album, paged, rank_album_item_lines);
}

// ---------------------------------------------------------------------------
// 14: album search page
// ---------------------------------------------------------------------------

int32_t xm_parse_search_albums(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_search_albums, xm_search_albums_desc, paged);
}

void xm_free_search_albums(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_search_albums, xm_search_albums_desc, paged);
}

void xm_dump_search_albums(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_search_albums, paged, search_album_lines);
}

// ---------------------------------------------------------------------------
// 15: track search page
// ---------------------------------------------------------------------------

namespace {

// The album of one found track, read after the track's own fields and only
// from its "subordinated_album" object. A track without that object (or
// with one of another kind) keeps 0 and null there and is reported, but
// the parse goes on: the report is no failure.
int32_t read_track_album(const char *func, const node *elem, void *rec) {
    auto &track = *static_cast<xm_search_track *>(rec);
    const node *album = vlox::tree_get(elem, "subordinated_album", vlox::node_object);
    if (!album) {
        (void)vlox::report_error(func, __LINE__);
        return VLOX_OK;
    }
    // An id and a text: the fill cannot fail.
    (void)vlox::fill_record(album, &track.subordinated_album,
                            vlox::desc_of<xm_search_track_album>::value);
    return VLOX_OK;
}

} // namespace

int32_t xm_parse_search_tracks(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, &msg->payload.xm_search_tracks, xm_search_tracks_desc, paged,
                      read_track_album);
}

// Each track releases its album's title with its own texts.
void xm_free_search_tracks(vlox_json_msg *msg) {
    free_list(&msg->payload.xm_search_tracks, xm_search_tracks_desc, paged);
}

void xm_dump_search_tracks(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_search_tracks, paged, search_track_lines);
}

// ---------------------------------------------------------------------------
// 16: current radio
// ---------------------------------------------------------------------------

int32_t xm_parse_current_radio_info(const node *root, vlox_json_msg *msg) {
    return parse_object(__func__, root, &msg->payload.xm_current_radio_info,
                        xm_current_radio_info_desc);
}

void xm_free_current_radio_info(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.xm_current_radio_info, xm_current_radio_info_desc);
}

void xm_dump_current_radio_info(vlox_json_msg *msg) {
    dump_object(&msg->payload.xm_current_radio_info, current_radio_info_lines);
}

// ---------------------------------------------------------------------------
// 17: play progress
// ---------------------------------------------------------------------------

int32_t xm_parse_play_progress(const node *root, vlox_json_msg *msg) {
    return parse_object(__func__, root, &msg->payload.xm_play_progress, xm_play_progress_desc);
}

void xm_free_play_progress(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.xm_play_progress, xm_play_progress_desc);
}

void xm_dump_play_progress(vlox_json_msg *msg) {
    dump_object(&msg->payload.xm_play_progress, play_progress_lines);
}

// ---------------------------------------------------------------------------
// 18: track play started
// ---------------------------------------------------------------------------

int32_t xm_parse_track_play_started(const node *root, vlox_json_msg *msg) {
    xm_track_play_started &rec = msg->payload.xm_track_play_started;
    const node *track = nullptr;
    int32_t rc = parse_object(__func__, root, &rec, xm_track_play_started_desc, &track);
    if (rc != VLOX_OK)
        return rc;
    // The announcer is required: without an "announcer" object the whole
    // message fails, although the track's fields are already read (the
    // frame's release frees them).
    const node *announcer = vlox::tree_get(track, "announcer", vlox::node_object);
    if (!announcer)
        return vlox::report_error(__func__, __LINE__);
    // Texts only: the fill cannot fail.
    (void)vlox::fill_record(announcer, &rec.announcer, vlox::desc_of<xm_announcer>::value);
    return VLOX_OK;
}

void xm_free_track_play_started(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.xm_track_play_started, xm_track_play_started_desc);
}

// The only dump of the family between banner lines.
void xm_dump_track_play_started(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.xm_track_play_started,
                      track_play_started_lines);
}

// ---------------------------------------------------------------------------
// 30: play status
// ---------------------------------------------------------------------------

int32_t xm_parse_play_status(const node *root, vlox_json_msg *msg) {
    return parse_object(__func__, root, &msg->payload.xm_play_status, xm_play_status_desc);
}

void xm_free_play_status(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.xm_play_status, xm_play_status_desc);
}

void xm_dump_play_status(vlox_json_msg *msg) {
    dump_object(&msg->payload.xm_play_status, play_status_lines);
}
