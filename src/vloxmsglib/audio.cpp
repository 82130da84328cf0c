// Audio content service messages: the result headers' operations, which
// the list messages run first (parse, dump) or last (release), the dump
// lines and the message descriptions. The records and the family's rules
// are described in audio_records.h; the generic walks do the rest.
//
// The list dumps begin with "========= dump start =========" and have no
// closing line; the started track's dump is framed by "===== NAME =====" and
// "===== end =====", the other object messages' have no frame lines.
#include "audio_records.h"
#include "vloxmsg_internal.h"

using vlox::node;

namespace vlox::audio {

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr dump_line common_data_lines[] = {VLOX_LINE_FIELDS(xm_common_data)};

// The paging integers stand between the result code and the result message.
constexpr dump_line common_page_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_page_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_page_data, resultCode),
    VLOX_LINE_INT(xm_common_page_data, total_page),
    VLOX_LINE_INT(xm_common_page_data, current_page),
    VLOX_LINE_INT(xm_common_page_data, total_count),
    VLOX_LINE_TEXT(xm_common_page_data, resultMsg),
};

constexpr dump_line category_lines[] = {VLOX_LINE_FIELDS(xm_category)};

constexpr dump_line tag_lines[] = {VLOX_LINE_FIELDS(xm_tag)};

constexpr dump_line album_lines[] = {VLOX_LINE_FIELDS(xm_album)};

constexpr dump_line subordinated_album_lines[] = {
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_large, "subordinated_album.cover_url_large"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_middle,
                      "subordinated_album.cover_url_middle"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_small, "subordinated_album.cover_url_small"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, album_title, "subordinated_album.album_title"),
    VLOX_LINE_INT_AS(xm_subordinated_album, id, "subordinated_album.id"),
};

constexpr dump_line browse_track_lines[] = {
    VLOX_LINE_TEXT(xm_browse_track, cover_url_large),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_middle),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_small),
    VLOX_LINE_INT(xm_browse_track, duration),
    VLOX_LINE_INT(xm_browse_track, id),
    VLOX_LINE_TEXT(xm_browse_track, track_title),
    VLOX_LINE_SUB(xm_browse_track, subordinated_album, subordinated_album_lines),
};

// A province and a city print their name after their numbers.
constexpr dump_line province_lines[] = {
    VLOX_LINE_INT(xm_province, province_code),
    VLOX_LINE_INT(xm_province, id),
    VLOX_LINE_TEXT(xm_province, province_name),
};

constexpr dump_line city_lines[] = {
    VLOX_LINE_INT(xm_city, city_code),
    VLOX_LINE_INT(xm_city, id),
    VLOX_LINE_TEXT(xm_city, city_name),
};

constexpr dump_line radio_lines[] = {VLOX_LINE_FIELDS(xm_radio)};

// A ranking: its texts and integers as read, the length of its item list,
// then its items under index lines of their own, restarting at 0 and flush
// left like the rankings' own.
constexpr dump_line rank_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_item)};
constexpr dump_line rank_lines[] = {
    VLOX_LINE_FIELDS(xm_rank),
    VLOX_LINE_INT_AS(xm_rank, index_rank_items_count, "index_rank_list_cnt"),
    VLOX_LINE_ARRAY(xm_rank, index_rank_items_count, index_rank_items, "", ":", 0, rank_item_lines),
};

constexpr dump_line rank_album_item_lines[] = {VLOX_LINE_FIELDS(xm_rank_album_item)};

constexpr dump_line search_album_lines[] = {VLOX_LINE_FIELDS(xm_search_album)};

// A found track shows its album's id only, as "albumId".
constexpr dump_line search_track_album_lines[] = {
    VLOX_LINE_INT_AS(xm_search_track_album, id, "albumId"),
};
constexpr dump_line search_track_lines[] = {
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
constexpr dump_line current_radio_info_lines[] = {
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

constexpr dump_line play_progress_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_play_progress, xm_play_progress_desc),
};

// The started track prints its fields as read: the header texts, the
// track's, then the announcer's (whose id follows the track's own "id").
constexpr dump_line track_play_started_lines[] = {
    VLOX_LINE_FIELDS_OF(xm_track_play_started, xm_track_play_started_desc),
};

// The player state prints as "status".
constexpr dump_line play_status_lines[] = {
    VLOX_LINE_TEXT(xm_play_status, interfaceGroup),
    VLOX_LINE_TEXT(xm_play_status, resultCode),
    VLOX_LINE_TEXT(xm_play_status, resultMsg),
    VLOX_LINE_TEXT_AS(xm_play_status, playerState, "status"),
};

// The elements of a list payload: per element its index, ":" and `lines`,
// flush left after the header's lines; no closing line.
#define ELEMENTS(T, lines) VLOX_LINE_ARRAY(T, retData_count, retData, "", ":", 0, lines)
constexpr dump_line categories_list_elements[] = {ELEMENTS(xm_categories_list, category_lines)};
constexpr dump_line tag_list_elements[] = {ELEMENTS(xm_tag_list, tag_lines)};
constexpr dump_line albums_list_elements[] = {ELEMENTS(xm_albums_list, album_lines)};
constexpr dump_line albums_browse_elements[] = {ELEMENTS(xm_albums_browse, browse_track_lines)};
constexpr dump_line live_province_elements[] = {ELEMENTS(xm_live_province, province_lines)};
constexpr dump_line live_city_elements[] = {ELEMENTS(xm_live_city, city_lines)};
constexpr dump_line live_radio_of_city_elements[] = {ELEMENTS(xm_live_radio_of_city, radio_lines)};
constexpr dump_line rank_list_elements[] = {ELEMENTS(xm_rank_list, rank_lines)};
constexpr dump_line rank_album_elements[] = {ELEMENTS(xm_rank_album, rank_album_item_lines)};
constexpr dump_line search_albums_elements[] = {ELEMENTS(xm_search_albums, search_album_lines)};
constexpr dump_line search_tracks_elements[] = {ELEMENTS(xm_search_tracks, search_track_lines)};
#undef ELEMENTS

} // namespace

} // namespace vlox::audio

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
    const node *list = vlox::tree_get(root, vlox::audio::result_key, vlox::node_array);
    vlox::store_pointer(static_cast<char *>(rec) + block_off, nullptr);
    vlox::field_at<int32_t>(rec, count_off) = list ? static_cast<int32_t>(list->len) : 0;
}

} // namespace

int32_t xm_parse_common_data(const node *root, void *rec) {
    // Texts only: the fill cannot fail (a text that cannot be copied stays
    // null and is reported by the copy itself).
    (void)vlox::fill_record(root, rec, vlox::desc_of<xm_common_data>::value, vlox::audio::family,
                            __func__);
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
    vlox::write_lines(w, rec, vlox::audio::common_data_lines);
}

int32_t xm_parse_common_page_data(const node *root, void *rec) {
    // Texts and integers: the fill cannot fail.
    (void)vlox::fill_record(root, rec, vlox::desc_of<xm_common_page_data>::value,
                            vlox::audio::family, __func__);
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
    vlox::write_lines(w, rec, vlox::audio::common_page_data_lines);
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

namespace vlox::audio {

namespace {

// The headers of the list messages: their parse, release and dump
// operations.
constexpr header_ops common = {xm_parse_common_data, xm_free_common_data, xm_dump_common_data};
constexpr header_ops paged = {xm_parse_common_page_data, xm_free_common_page_data,
                              xm_dump_common_page_data};

} // namespace

const message_desc xm_categories_list_message = message(
    xm_categories_list_desc, family, dump_frame::dump_start, categories_list_elements, &common);
const message_desc xm_tag_list_message =
    message(xm_tag_list_desc, family, dump_frame::dump_start, tag_list_elements, &common);
const message_desc xm_albums_list_message =
    message(xm_albums_list_desc, family, dump_frame::dump_start, albums_list_elements, &paged);
const message_desc xm_albums_browse_message =
    message(xm_albums_browse_desc, family, dump_frame::dump_start, albums_browse_elements, &paged);
const message_desc xm_live_province_message =
    message(xm_live_province_desc, family, dump_frame::dump_start, live_province_elements, &common);
const message_desc xm_live_city_message =
    message(xm_live_city_desc, family, dump_frame::dump_start, live_city_elements, &common);
const message_desc xm_live_radio_of_city_message =
    message(xm_live_radio_of_city_desc, family, dump_frame::dump_start, live_radio_of_city_elements,
            &paged);
const message_desc xm_rank_list_message =
    message(xm_rank_list_desc, family, dump_frame::dump_start, rank_list_elements, &common);
const message_desc xm_rank_album_message =
    message(xm_rank_album_desc, family, dump_frame::dump_start, rank_album_elements, &paged);
const message_desc xm_search_albums_message =
    message(xm_search_albums_desc, family, dump_frame::dump_start, search_albums_elements, &paged);
const message_desc xm_search_tracks_message =
    message(xm_search_tracks_desc, family, dump_frame::dump_start, search_tracks_elements, &paged);
const message_desc xm_current_radio_info_message =
    message(xm_current_radio_info_desc, family, dump_frame::none, current_radio_info_lines);
const message_desc xm_play_progress_message =
    message(xm_play_progress_desc, family, dump_frame::none, play_progress_lines);
const message_desc xm_track_play_started_message =
    message(xm_track_play_started_desc, family, dump_frame::banner, track_play_started_lines);
const message_desc xm_play_status_message =
    message(xm_play_status_desc, family, dump_frame::none, play_status_lines);

} // namespace vlox::audio
