// The record descriptions and dump lines of the music player service
// messages: constant data only, in namespace vlox::music (the desc_of<T>
// specializations in vlox). music.cpp reads, releases and dumps its records
// by them; the dispatch table (frame.cpp) and the command-line tool
// (tools/rows.cpp) include them for the payload descriptions. Every object
// here is an inline variable: a program holds one copy of each, whichever
// files include this header.
#ifndef VLOXMSG_MUSIC_RECORDS_H
#define VLOXMSG_MUSIC_RECORDS_H

#include "vloxmsg_internal.h"

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// The rules of the family's code that the entries state (field_rule): the
// song list requires its "resContent" and songs, unless its "resCode" is -1;
// a player event reads its "resContent" only when its "resCode" is 0, and
// requires it then. A missing one fails the parse with missing_node_result.

namespace vlox::music {

// The result of every failure of the family: "[func][line] Error".
inline constexpr int32_t missing_node_result = VLOX_ERR_NO_TYPE;

inline constexpr vlox::field_rule content_unless_no_list =
    vlox::read_only_if(vlox::fails_without, vlox::read_test::differs, "resCode", -1);
inline constexpr vlox::field_rule content_of_success =
    vlox::read_only_if(vlox::fails_without, vlox::read_test::equals, "resCode", 0);
} // namespace vlox::music

template <>
struct vlox::desc_of<baidu_header> {
    static constexpr field_desc fields[] = {
        VLOX_INT(baidu_header, taskId),
        VLOX_INT(baidu_header, resCode),
        VLOX_TEXT(baidu_header, resMsg),
    };
    static constexpr record_desc value = make_record<baidu_header>(fields);
};

template <>
struct vlox::desc_of<baidu_music_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(baidu_music_item, mAlbumId),    VLOX_TEXT(baidu_music_item, mAlbumTitle),
        VLOX_TEXT(baidu_music_item, mArtist),     VLOX_TEXT(baidu_music_item, mFileDuration),
        VLOX_TEXT(baidu_music_item, mId),         VLOX_TEXT(baidu_music_item, mPicBig),
        VLOX_TEXT(baidu_music_item, mPicPremium), VLOX_TEXT(baidu_music_item, mPicSmall),
        VLOX_TEXT(baidu_music_item, mTitle),
    };
    static constexpr record_desc value = make_record<baidu_music_item>(fields);
};

namespace vlox::music {

// 21: after the header, "resContent": the announced count, kept as sent,
// and the songs of "mItems", or of "newSongsList" when "mItems" is no array.
inline constexpr vlox::field_desc music_list_content_fields[] = {
    VLOX_INT_MANUAL(baidu_music_list, mCount),
    VLOX_RULED(VLOX_ARRAY_MANUAL(baidu_music_list, mItems_count, mItems), vlox::fails_without),
    VLOX_ARRAY_INSTEAD(baidu_music_list, mItems_count, mItems, "newSongsList"),
};
inline constexpr vlox::record_desc music_list_content =
    vlox::make_record<baidu_music_list>(music_list_content_fields);
inline constexpr vlox::field_desc baidu_music_list_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_music_list, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_music_list, "resContent", music_list_content),
               content_unless_no_list),
};
inline constexpr vlox::record_desc baidu_music_list_desc =
    vlox::make_record<baidu_music_list>(baidu_music_list_fields);

// 22 to 26: player events. Each holds, after its header, one to three values
// of the "resContent" object, which the event's own code looks up.
inline constexpr vlox::field_desc play_cb_values_fields[] = {
    VLOX_INT(baidu_play_cb, usable),
    VLOX_INT(baidu_play_cb, currentIndex),
    VLOX_INT(baidu_play_cb, durationData),
};
inline constexpr vlox::record_desc play_cb_values =
    vlox::make_record<baidu_play_cb>(play_cb_values_fields);
inline constexpr vlox::field_desc baidu_play_cb_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_cb, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_play_cb, "resContent", play_cb_values), content_of_success),
};

inline constexpr vlox::field_desc player_status_values_fields[] = {
    VLOX_INT(baidu_player_status, status),
};
inline constexpr vlox::record_desc player_status_values =
    vlox::make_record<baidu_player_status>(player_status_values_fields);
inline constexpr vlox::field_desc baidu_player_status_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_player_status, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_player_status, "resContent", player_status_values),
               content_of_success),
};

inline constexpr vlox::field_desc play_position_values_fields[] = {
    VLOX_INT(baidu_play_position, position),
};
inline constexpr vlox::record_desc play_position_values =
    vlox::make_record<baidu_play_position>(play_position_values_fields);
inline constexpr vlox::field_desc baidu_play_position_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_position, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_play_position, "resContent", play_position_values),
               content_of_success),
};

inline constexpr vlox::field_desc play_progress_values_fields[] = {
    VLOX_INT(baidu_play_progress, playedTime),
};
inline constexpr vlox::record_desc play_progress_values =
    vlox::make_record<baidu_play_progress>(play_progress_values_fields);
inline constexpr vlox::field_desc baidu_play_progress_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_progress, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_play_progress, "resContent", play_progress_values),
               content_of_success),
};

// The free count is a text (a number sent for it gives null).
inline constexpr vlox::field_desc play_freecnt_values_fields[] = {
    VLOX_TEXT(baidu_play_freecnt, freeCnt),
};
inline constexpr vlox::record_desc play_freecnt_values =
    vlox::make_record<baidu_play_freecnt>(play_freecnt_values_fields);
inline constexpr vlox::field_desc baidu_play_freecnt_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_freecnt, header),
    VLOX_RULED(VLOX_OBJECT_MANUAL(baidu_play_freecnt, "resContent", play_freecnt_values),
               content_of_success),
};
inline constexpr vlox::record_desc baidu_play_cb_desc =
    vlox::make_record<baidu_play_cb>(baidu_play_cb_fields);
inline constexpr vlox::record_desc baidu_player_status_desc =
    vlox::make_record<baidu_player_status>(baidu_player_status_fields);
inline constexpr vlox::record_desc baidu_play_position_desc =
    vlox::make_record<baidu_play_position>(baidu_play_position_fields);
inline constexpr vlox::record_desc baidu_play_progress_desc =
    vlox::make_record<baidu_play_progress>(baidu_play_progress_fields);
inline constexpr vlox::record_desc baidu_play_freecnt_desc =
    vlox::make_record<baidu_play_freecnt>(baidu_play_freecnt_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

inline constexpr vlox::dump_line baidu_header_lines[] = {
    VLOX_LINE_INT(baidu_header, taskId),
    VLOX_LINE_INT(baidu_header, resCode),
    VLOX_LINE_TEXT(baidu_header, resMsg),
};

inline constexpr vlox::dump_line music_item_lines[] = {
    VLOX_LINE_TEXT(baidu_music_item, mAlbumId),    VLOX_LINE_TEXT(baidu_music_item, mAlbumTitle),
    VLOX_LINE_TEXT(baidu_music_item, mArtist),     VLOX_LINE_TEXT(baidu_music_item, mFileDuration),
    VLOX_LINE_TEXT(baidu_music_item, mId),         VLOX_LINE_TEXT(baidu_music_item, mPicBig),
    VLOX_LINE_TEXT(baidu_music_item, mPicPremium), VLOX_LINE_TEXT(baidu_music_item, mPicSmall),
    VLOX_LINE_TEXT(baidu_music_item, mTitle),
};

// The count line shows the songs in the record, not the announced mCount.
inline constexpr vlox::dump_line music_list_lines[] = {
    VLOX_LINE_SUB(baidu_music_list, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_music_list, mItems_count, "mCount"),
    VLOX_LINE_ARRAY(baidu_music_list, mItems_count, mItems, "", ":", 0, music_item_lines),
};

// The events: the header lines, then the values under their keys; the play
// progress prints its value as "playedtime".
inline constexpr vlox::dump_line play_cb_lines[] = {
    VLOX_LINE_SUB(baidu_play_cb, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_cb, play_cb_values),
};
inline constexpr vlox::dump_line player_status_lines[] = {
    VLOX_LINE_SUB(baidu_player_status, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_player_status, player_status_values),
};
inline constexpr vlox::dump_line play_position_lines[] = {
    VLOX_LINE_SUB(baidu_play_position, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_position, play_position_values),
};
inline constexpr vlox::dump_line play_progress_lines[] = {
    VLOX_LINE_SUB(baidu_play_progress, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_play_progress, playedTime, "playedtime"),
};
inline constexpr vlox::dump_line play_freecnt_lines[] = {
    VLOX_LINE_SUB(baidu_play_freecnt, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_freecnt, play_freecnt_values),
};
} // namespace vlox::music

#endif
