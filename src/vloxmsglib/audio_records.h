// The record descriptions of the audio content service messages, with their
// rules, and how the family reports its failures: constant data only, in
// namespace vlox::audio (the desc_of<T> specializations in vlox). The
// generic walks read, release and dump the records by them (audio.cpp holds
// the result headers' operations and the messages' dump lines); the
// dispatch table (frame.cpp) and the command-line tool (tools/rows.cpp)
// include them for the payload descriptions. Every object here is an inline
// variable: a program holds one copy of each, whichever files include this
// header.
#ifndef VLOXMSG_AUDIO_RECORDS_H
#define VLOXMSG_AUDIO_RECORDS_H

#include "records.h"
#include "vloxmsg.h"

#include <cstddef>
#include <type_traits>

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// Every message carries the result header "interfaceGroup", "resultCode"
// and "resultMsg" at the root and its result under "retData". List messages
// have an array of elements there and start their payload with the fields
// of xm_common_data; paged list messages also carry "total_page",
// "current_page" and "total_count" and start with xm_common_page_data. The
// header parses never fail: a missing or non-array "retData" is an empty
// list. Object messages have one object there, which they require, and
// start their payload with the three header texts, followed by its fields.
// The rules of the family: the started track requires its announcer; a
// found track without its album is reported, and the parse goes on; the
// album browse page reads its tracks only when "total_page" is not 0. Every
// failure prints "[func][line] Error" and gives -1, an element block that
// cannot be allocated included.

namespace vlox::audio {

inline constexpr vlox::family_desc family = {"audio",          VLOX_ERR_NO_TYPE, " Error",
                                             VLOX_ERR_NO_TYPE, " Error",         " "};
// The member that holds every message's result.
inline constexpr std::string_view result_key = "retData";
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
        {}, vlox::field_kind::record, 0, 0, &vlox::desc_of<xm_common_data>::value};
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
        {}, vlox::field_kind::record, 0, 0, &vlox::desc_of<xm_common_page_data>::value};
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
        {}, vlox::field_kind::record, 0, 0, &vlox::desc_of<xm_common_data>::value};
}

// The elements of a list payload T: "retData", whose count the header's
// parse stores.
template <class T>
constexpr vlox::field_desc list_result() {
    return vlox::array_field<T>(result_key, offsetof(T, retData_count), offsetof(T, retData),
                                &T::retData_count, &T::retData);
}

// A list payload: its header's fields (the first field of a list payload's
// description, which the header's operations read and release), then the
// elements of "retData".
#define XM_LIST(T) common_header<T>(), list_result<T>()
#define XM_PAGED_LIST(T) page_header<T>(), list_result<T>()
// An object payload: the header texts, then the fields that `part` (of T)
// describes, read from the required "retData" object.
#define XM_OBJECT(T, part)                                                                         \
    object_header<T>(), VLOX_RULED(VLOX_OBJECT(T, result_key, part), vlox::fails_without)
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

// In reading order: the texts, the integers, then the items. Unlike the
// nested-array rule, a present "index_rank_items" array always gets a block,
// a block of no items when it is empty; a missing one (or one of another
// kind) leaves count 0 and no block.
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
        VLOX_RULED(VLOX_ARRAY(xm_rank, index_rank_items_count, index_rank_items), block_when_sent),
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

// The track's own fields, then its album, read only from its
// "subordinated_album" object. A track without that object (or with one of
// another kind) keeps 0 and null there and is reported, but the parse goes
// on: the report is no failure.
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
        VLOX_RULED(VLOX_RECORD(xm_search_track, subordinated_album), reported_without),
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
// required announcer: without an "announcer" object the whole message
// fails, although the track's fields are already read.
inline constexpr vlox::field_desc track_started_fields[] = {
    VLOX_TEXT(xm_track_play_started, cover_url_large),
    VLOX_TEXT(xm_track_play_started, cover_url_middle),
    VLOX_TEXT(xm_track_play_started, cover_url_small),
    VLOX_TEXT(xm_track_play_started, duration),
    VLOX_TEXT(xm_track_play_started, id),
    VLOX_TEXT(xm_track_play_started, track_intro),
    VLOX_TEXT(xm_track_play_started, track_tags),
    VLOX_TEXT(xm_track_play_started, track_title),
    VLOX_RULED(VLOX_RECORD(xm_track_play_started, announcer), vlox::fails_without),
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
// A browse page with total_page 0 carries no tracks: retData_count keeps the
// length of "retData" (the header's parse stores it), but no block is
// allocated and none is read.
inline constexpr vlox::field_rule tracks_with_pages =
    vlox::read_only_if({}, vlox::read_test::differs, offsetof(xm_albums_browse, total_page), 0);
inline constexpr vlox::field_desc xm_albums_browse_fields[] = {
    page_header<xm_albums_browse>(),
    VLOX_RULED(list_result<xm_albums_browse>(), tracks_with_pages)};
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

} // namespace vlox::audio

#endif
