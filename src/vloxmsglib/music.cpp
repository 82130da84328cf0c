// Music player service messages: their dump lines, their message
// descriptions and the play callback's own rule. The records and the
// family's rules are described in music_records.h; the generic walks do the
// rest.
//
// Every dump is framed by "===== NAME =====" and "===== end =====" and
// starts with the header's lines.
#include "music_records.h"
#include "vloxmsg_internal.h"

namespace vlox::music {

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr dump_line baidu_header_lines[] = {VLOX_LINE_FIELDS(baidu_header)};

constexpr dump_line music_item_lines[] = {VLOX_LINE_FIELDS(baidu_music_item)};

// The count line shows the songs in the record, not the announced mCount.
constexpr dump_line music_list_lines[] = {
    VLOX_LINE_SUB(baidu_music_list, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_music_list, mItems_count, "mCount"),
    VLOX_LINE_ARRAY(baidu_music_list, mItems_count, mItems, "", ":", 0, music_item_lines),
};

// The events: the header lines, then the values under their keys; the play
// progress prints its value as "playedtime".
constexpr dump_line play_cb_lines[] = {
    VLOX_LINE_SUB(baidu_play_cb, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_cb, play_cb_values),
};
constexpr dump_line player_status_lines[] = {
    VLOX_LINE_SUB(baidu_player_status, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_player_status, player_status_values),
};
constexpr dump_line play_position_lines[] = {
    VLOX_LINE_SUB(baidu_play_position, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_position, play_position_values),
};
constexpr dump_line play_progress_lines[] = {
    VLOX_LINE_SUB(baidu_play_progress, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_play_progress, playedTime, "playedtime"),
};
constexpr dump_line play_freecnt_lines[] = {
    VLOX_LINE_SUB(baidu_play_freecnt, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_freecnt, play_freecnt_values),
};

// resCode 105: the player cannot use what was asked for. The application
// sees a successful callback (resCode 0) that is not usable; the content is
// not read (its condition, resCode 0, did not hold), so usable is 0.
int32_t unusable_callback(void *rec) {
    auto &cb = *static_cast<baidu_play_cb *>(rec);
    if (cb.header.resCode == 105)
        cb.header.resCode = 0;
    return VLOX_OK;
}

} // namespace

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

const message_desc baidu_music_list_message =
    message(baidu_music_list_desc, family, dump_frame::banner, music_list_lines);
const message_desc baidu_play_cb_message = message(baidu_play_cb_desc, family, dump_frame::banner,
                                                   play_cb_lines, nullptr, unusable_callback);
const message_desc baidu_player_status_message =
    message(baidu_player_status_desc, family, dump_frame::banner, player_status_lines);
const message_desc baidu_play_position_message =
    message(baidu_play_position_desc, family, dump_frame::banner, play_position_lines);
const message_desc baidu_play_progress_message =
    message(baidu_play_progress_desc, family, dump_frame::banner, play_progress_lines);
const message_desc baidu_play_freecnt_message =
    message(baidu_play_freecnt_desc, family, dump_frame::banner, play_freecnt_lines);

} // namespace vlox::music
