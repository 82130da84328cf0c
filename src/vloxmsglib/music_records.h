// The record descriptions of the music player service messages, with their
// rules, and how the family reports its failures: constant data only, in
// namespace vlox::music (the desc_of<T> specializations in vlox). The
// generic walks read, release and dump the records by them (music.cpp holds
// the messages' dump lines and the play callback's own rule); the dispatch
// table (frame.cpp) and the command-line tool (tools/rows.cpp) include them
// for the payload descriptions. Every object here is an inline variable: a
// program holds one copy of each, whichever files include this header.
#ifndef VLOXMSG_MUSIC_RECORDS_H
#define VLOXMSG_MUSIC_RECORDS_H

#include "records.h"
#include "vloxmsg.h"

#include <cstddef>

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------
//
// Every message starts with the header "taskId", "resCode" and "resMsg" at
// the top level, read first and never required, and carries its content in
// the object "resContent". The rules of the family: the song list requires
// its "resContent" and songs, unless its "resCode" is -1 (the player has no
// list to send); a player event reads its "resContent" only when its
// "resCode" is 0 (as stored: the low 32 bits of the number sent), and
// requires it then; any other code counts as parsed, every value staying 0
// or null. Every failure prints "[func][line] Error" and gives -1, an
// element block that cannot be allocated included.

namespace vlox::music {

inline constexpr vlox::family_desc family = {"music",          VLOX_ERR_NO_TYPE, " Error",
                                             VLOX_ERR_NO_TYPE, " Error",         " "};
// The member that holds every message's content.
inline constexpr std::string_view content_key = "resContent";

// The header's result code, which the content's conditions test.
template <class T>
constexpr size_t res_code = offsetof(T, header) + offsetof(baidu_header, resCode);
template <class T>
inline constexpr vlox::field_rule content_of_success = vlox::read_only_if(vlox::fails_without,
                                                                          vlox::read_test::equals,
                                                                          res_code<T>, 0);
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

// 21: after the header, "resContent", unless resCode is -1: the announced
// count, kept as sent, and the songs of "mItems", or of "newSongsList" when
// "mItems" is no array (an empty list has no song block).
inline constexpr vlox::field_desc music_list_content_fields[] = {
    VLOX_INT(baidu_music_list, mCount),
    VLOX_RULED(VLOX_ARRAY(baidu_music_list, mItems_count, mItems), vlox::fails_without),
    VLOX_ARRAY_INSTEAD(baidu_music_list, mItems_count, mItems, "newSongsList"),
};
inline constexpr vlox::record_desc music_list_content =
    vlox::make_record<baidu_music_list>(music_list_content_fields);
inline constexpr vlox::field_rule content_unless_no_list = vlox::read_only_if(
    vlox::fails_without, vlox::read_test::differs, res_code<baidu_music_list>, -1);
inline constexpr vlox::field_desc baidu_music_list_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_music_list, header),
    VLOX_RULED(VLOX_OBJECT(baidu_music_list, content_key, music_list_content),
               content_unless_no_list),
};
inline constexpr vlox::record_desc baidu_music_list_desc =
    vlox::make_record<baidu_music_list>(baidu_music_list_fields);

// 22 to 26: player events. Each holds, after its header, one to three values
// of the "resContent" object.
inline constexpr vlox::field_desc play_cb_values_fields[] = {
    VLOX_INT(baidu_play_cb, usable),
    VLOX_INT(baidu_play_cb, currentIndex),
    VLOX_INT(baidu_play_cb, durationData),
};
inline constexpr vlox::record_desc play_cb_values =
    vlox::make_record<baidu_play_cb>(play_cb_values_fields);
inline constexpr vlox::field_desc baidu_play_cb_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_cb, header),
    VLOX_RULED(VLOX_OBJECT(baidu_play_cb, content_key, play_cb_values),
               content_of_success<baidu_play_cb>),
};

inline constexpr vlox::field_desc player_status_values_fields[] = {
    VLOX_INT(baidu_player_status, status),
};
inline constexpr vlox::record_desc player_status_values =
    vlox::make_record<baidu_player_status>(player_status_values_fields);
inline constexpr vlox::field_desc baidu_player_status_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_player_status, header),
    VLOX_RULED(VLOX_OBJECT(baidu_player_status, content_key, player_status_values),
               content_of_success<baidu_player_status>),
};

inline constexpr vlox::field_desc play_position_values_fields[] = {
    VLOX_INT(baidu_play_position, position),
};
inline constexpr vlox::record_desc play_position_values =
    vlox::make_record<baidu_play_position>(play_position_values_fields);
inline constexpr vlox::field_desc baidu_play_position_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_position, header),
    VLOX_RULED(VLOX_OBJECT(baidu_play_position, content_key, play_position_values),
               content_of_success<baidu_play_position>),
};

inline constexpr vlox::field_desc play_progress_values_fields[] = {
    VLOX_INT(baidu_play_progress, playedTime),
};
inline constexpr vlox::record_desc play_progress_values =
    vlox::make_record<baidu_play_progress>(play_progress_values_fields);
inline constexpr vlox::field_desc baidu_play_progress_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_progress, header),
    VLOX_RULED(VLOX_OBJECT(baidu_play_progress, content_key, play_progress_values),
               content_of_success<baidu_play_progress>),
};

// The free count is a text (a number sent for it gives null).
inline constexpr vlox::field_desc play_freecnt_values_fields[] = {
    VLOX_TEXT(baidu_play_freecnt, freeCnt),
};
inline constexpr vlox::record_desc play_freecnt_values =
    vlox::make_record<baidu_play_freecnt>(play_freecnt_values_fields);
inline constexpr vlox::field_desc baidu_play_freecnt_fields[] = {
    VLOX_RECORD_IN_PLACE(baidu_play_freecnt, header),
    VLOX_RULED(VLOX_OBJECT(baidu_play_freecnt, content_key, play_freecnt_values),
               content_of_success<baidu_play_freecnt>),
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

} // namespace vlox::music

#endif
