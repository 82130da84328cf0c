// The record descriptions and dump lines of the audio content service
// messages: constant data only, in namespace vlox::audio (the desc_of<T>
// specializations in vlox). audio.cpp reads, releases and dumps its records
// by them; the dispatch table (frame.cpp) and the command-line tool
// (tools/rows.cpp) include them for the payload descriptions. Every object
// here is an inline variable: a program holds one copy of each, whichever
// files include this header.
#ifndef VLOXMSG_AUDIO_RECORDS_H
#define VLOXMSG_AUDIO_RECORDS_H

#include "vloxmsg_internal.h"

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// The rules of the family's code that the entries state (field_rule): an
// object message requires its "retData" object, the started track its
// announcer; a missing one fails the parse with missing_node_result. A
// found track without its album is reported, and the parse goes on. The
// album browse page reads its tracks only when "total_page" is not 0.

namespace vlox::audio {

// The result of every failure of the family: "[func][line] Error".
inline constexpr int32_t missing_node_result = VLOX_ERR_NO_TYPE;

inline constexpr vlox::field_rule tracks_with_pages =
    vlox::read_only_if({}, vlox::read_test::differs, "total_page", 0);
} // namespace vlox::audio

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

namespace vlox::audio {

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

// A list payload: its header's fields, then "retData", whose elements the
// list parse reads by its own rule.
#define XM_LIST(T) common_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)
#define XM_PAGED_LIST(T) page_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)
// An object payload: the header texts, then the fields that `part` (of T)
// describes, read from the required "retData" object by the object parse.
#define XM_OBJECT(T, part)                                                                         \
    object_header<T>(), VLOX_RULED(VLOX_OBJECT_MANUAL(T, "retData", part), vlox::fails_without)
} // namespace vlox::audio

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
        VLOX_RULED(VLOX_RECORD_MANUAL(xm_search_track, subordinated_album), reported_without),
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

namespace vlox::audio {

// The fields of the object payloads read from "retData", in reading order.
// 16: the station on air; its id, an integer, comes last.
inline constexpr vlox::field_desc current_radio_fields[] = {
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
inline constexpr vlox::record_desc current_radio =
    vlox::make_record<xm_current_radio_info>(current_radio_fields);

// 17: the play position. The playback events send every value as a string.
inline constexpr vlox::field_desc play_progress_fields[] = {
    VLOX_TEXT(xm_play_progress, currPos),
    VLOX_TEXT(xm_play_progress, percent),
};
inline constexpr vlox::record_desc play_progress =
    vlox::make_record<xm_play_progress>(play_progress_fields);

// 18: the track, in the order it is read (not the record's), then its
// required announcer, which the parse looks up itself.
inline constexpr vlox::field_desc track_started_fields[] = {
    VLOX_TEXT(xm_track_play_started, cover_url_large),
    VLOX_TEXT(xm_track_play_started, cover_url_middle),
    VLOX_TEXT(xm_track_play_started, cover_url_small),
    VLOX_TEXT(xm_track_play_started, duration),
    VLOX_TEXT(xm_track_play_started, id),
    VLOX_TEXT(xm_track_play_started, track_intro),
    VLOX_TEXT(xm_track_play_started, track_tags),
    VLOX_TEXT(xm_track_play_started, track_title),
    VLOX_RULED(VLOX_RECORD_MANUAL(xm_track_play_started, announcer), vlox::fails_without),
};
inline constexpr vlox::record_desc track_started =
    vlox::make_record<xm_track_play_started>(track_started_fields);

// 30: the player state.
inline constexpr vlox::field_desc play_status_fields[] = {
    VLOX_TEXT(xm_play_status, playerState),
};
inline constexpr vlox::record_desc play_status =
    vlox::make_record<xm_play_status>(play_status_fields);

inline constexpr vlox::field_desc xm_categories_list_fields[] = {XM_LIST(xm_categories_list)};
inline constexpr vlox::field_desc xm_tag_list_fields[] = {XM_LIST(xm_tag_list)};
inline constexpr vlox::field_desc xm_albums_list_fields[] = {XM_PAGED_LIST(xm_albums_list)};
inline constexpr vlox::field_desc xm_albums_browse_fields[] = {
    page_header<xm_albums_browse>(),
    VLOX_RULED(VLOX_ARRAY_MANUAL(xm_albums_browse, retData_count, retData), tracks_with_pages)};
inline constexpr vlox::field_desc xm_live_province_fields[] = {XM_LIST(xm_live_province)};
inline constexpr vlox::field_desc xm_live_city_fields[] = {XM_LIST(xm_live_city)};
inline constexpr vlox::field_desc xm_live_radio_of_city_fields[] = {
    XM_PAGED_LIST(xm_live_radio_of_city)};
inline constexpr vlox::field_desc xm_rank_list_fields[] = {XM_LIST(xm_rank_list)};
inline constexpr vlox::field_desc xm_rank_album_fields[] = {XM_PAGED_LIST(xm_rank_album)};
inline constexpr vlox::field_desc xm_search_albums_fields[] = {XM_PAGED_LIST(xm_search_albums)};
inline constexpr vlox::field_desc xm_search_tracks_fields[] = {XM_PAGED_LIST(xm_search_tracks)};
inline constexpr vlox::field_desc xm_current_radio_info_fields[] = {
    XM_OBJECT(xm_current_radio_info, current_radio)};
inline constexpr vlox::field_desc xm_play_progress_fields[] = {
    XM_OBJECT(xm_play_progress, play_progress)};
inline constexpr vlox::field_desc xm_track_play_started_fields[] = {
    XM_OBJECT(xm_track_play_started, track_started)};
inline constexpr vlox::field_desc xm_play_status_fields[] = {
    XM_OBJECT(xm_play_status, play_status)};

inline constexpr vlox::record_desc xm_categories_list_desc =
    vlox::make_record<xm_categories_list>(xm_categories_list_fields);
inline constexpr vlox::record_desc xm_tag_list_desc =
    vlox::make_record<xm_tag_list>(xm_tag_list_fields);
inline constexpr vlox::record_desc xm_albums_list_desc =
    vlox::make_record<xm_albums_list>(xm_albums_list_fields);
inline constexpr vlox::record_desc xm_albums_browse_desc =
    vlox::make_record<xm_albums_browse>(xm_albums_browse_fields);
inline constexpr vlox::record_desc xm_live_province_desc =
    vlox::make_record<xm_live_province>(xm_live_province_fields);
inline constexpr vlox::record_desc xm_live_city_desc =
    vlox::make_record<xm_live_city>(xm_live_city_fields);
inline constexpr vlox::record_desc xm_live_radio_of_city_desc =
    vlox::make_record<xm_live_radio_of_city>(xm_live_radio_of_city_fields);
inline constexpr vlox::record_desc xm_rank_list_desc =
    vlox::make_record<xm_rank_list>(xm_rank_list_fields);
inline constexpr vlox::record_desc xm_rank_album_desc =
    vlox::make_record<xm_rank_album>(xm_rank_album_fields);
inline constexpr vlox::record_desc xm_search_albums_desc =
    vlox::make_record<xm_search_albums>(xm_search_albums_fields);
inline constexpr vlox::record_desc xm_search_tracks_desc =
    vlox::make_record<xm_search_tracks>(xm_search_tracks_fields);
inline constexpr vlox::record_desc xm_current_radio_info_desc =
    vlox::make_record<xm_current_radio_info>(xm_current_radio_info_fields);
inline constexpr vlox::record_desc xm_play_progress_desc =
    vlox::make_record<xm_play_progress>(xm_play_progress_fields);
inline constexpr vlox::record_desc xm_track_play_started_desc =
    vlox::make_record<xm_track_play_started>(xm_track_play_started_fields);
inline constexpr vlox::record_desc xm_play_status_desc =
    vlox::make_record<xm_play_status>(xm_play_status_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

inline constexpr vlox::dump_line common_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_data, resultCode),
    VLOX_LINE_TEXT(xm_common_data, resultMsg),
};

// The paging integers stand between the result code and the result message.
inline constexpr vlox::dump_line common_page_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_page_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_page_data, resultCode),
    VLOX_LINE_INT(xm_common_page_data, total_page),
    VLOX_LINE_INT(xm_common_page_data, current_page),
    VLOX_LINE_INT(xm_common_page_data, total_count),
    VLOX_LINE_TEXT(xm_common_page_data, resultMsg),
};

inline constexpr vlox::dump_line category_lines[] = {
    VLOX_LINE_TEXT(xm_category, category_name),
    VLOX_LINE_TEXT(xm_category, cover_url_large),
    VLOX_LINE_TEXT(xm_category, cover_url_middle),
    VLOX_LINE_TEXT(xm_category, cover_url_small),
    VLOX_LINE_INT(xm_category, id),
};

inline constexpr vlox::dump_line tag_lines[] = {
    VLOX_LINE_TEXT(xm_tag, tag_name),
};

inline constexpr vlox::dump_line album_lines[] = {
    VLOX_LINE_INT(xm_album, id),
    VLOX_LINE_TEXT(xm_album, album_title),
    VLOX_LINE_TEXT(xm_album, cover_url_middle),
    VLOX_LINE_TEXT(xm_album, cover_url_large),
    VLOX_LINE_TEXT(xm_album, cover_url_small),
    VLOX_LINE_TEXT(xm_album, album_tags),
    VLOX_LINE_TEXT(xm_album, album_intro),
};

inline constexpr vlox::dump_line subordinated_album_lines[] = {
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_large, "subordinated_album.cover_url_large"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_middle,
                      "subordinated_album.cover_url_middle"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_small, "subordinated_album.cover_url_small"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, album_title, "subordinated_album.album_title"),
    VLOX_LINE_INT_AS(xm_subordinated_album, id, "subordinated_album.id"),
};

inline constexpr vlox::dump_line browse_track_lines[] = {
    VLOX_LINE_TEXT(xm_browse_track, cover_url_large),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_middle),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_small),
    VLOX_LINE_INT(xm_browse_track, duration),
    VLOX_LINE_INT(xm_browse_track, id),
    VLOX_LINE_TEXT(xm_browse_track, track_title),
    VLOX_LINE_SUB(xm_browse_track, subordinated_album, subordinated_album_lines),
};

// A province and a city print their name after their numbers.
inline constexpr vlox::dump_line province_lines[] = {
    VLOX_LINE_INT(xm_province, province_code),
    VLOX_LINE_INT(xm_province, id),
    VLOX_LINE_TEXT(xm_province, province_name),
};

inline constexpr vlox::dump_line city_lines[] = {
    VLOX_LINE_INT(xm_city, city_code),
    VLOX_LINE_INT(xm_city, id),
    VLOX_LINE_TEXT(xm_city, city_name),
};

inline constexpr vlox::dump_line radio_lines[] = {VLOX_LINE_FIELDS(xm_radio)};

// A ranking: its texts and integers as read, the length of its item list,
// then its items under index lines of their own, restarting at 0 and flush
// left like the rankings' own.
inline constexpr vlox::dump_line rank_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_item)};
inline constexpr vlox::dump_line rank_lines[] = {
    VLOX_LINE_FIELDS(xm_rank),
    VLOX_LINE_INT_AS(xm_rank, index_rank_items_count, "index_rank_list_cnt"),
    VLOX_LINE_ARRAY(xm_rank, index_rank_items_count, index_rank_items, "", ":", 0, rank_item_lines),
};

inline constexpr vlox::dump_line rank_album_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_album_item)};

inline constexpr vlox::dump_line search_album_lines[] = {VLOX_LINE_FIELDS(xm_search_album)};

// A found track shows its album's id only, as "albumId".
inline constexpr vlox::dump_line search_track_album_lines[] = {
    VLOX_LINE_INT_AS(xm_search_track_album, id, "albumId"),
};
inline constexpr vlox::dump_line search_track_lines[] = {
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
inline constexpr vlox::dump_line current_radio_info_lines[] = {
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

inline constexpr vlox::dump_line play_progress_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_play_progress, xm_play_progress_desc),
};

// The started track prints its fields as read: the header texts, the
// track's, then the announcer's (whose id follows the track's own "id").
inline constexpr vlox::dump_line track_play_started_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_track_play_started, xm_track_play_started_desc),
};

// The player state prints as "status".
inline constexpr vlox::dump_line play_status_lines[] = {
    VLOX_LINE_TEXT(xm_play_status, interfaceGroup),
    VLOX_LINE_TEXT(xm_play_status, resultCode),
    VLOX_LINE_TEXT(xm_play_status, resultMsg),
    VLOX_LINE_TEXT_AS(xm_play_status, playerState, "status"),
};
} // namespace vlox::audio

#endif
