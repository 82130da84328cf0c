// Music player service messages.
//
// Every message starts with the header "taskId", "resCode" and "resMsg" at
// the top level, read first and never required, and carries its content in
// the object "resContent". Every failure prints "[func][line] Error" and
// gives -1; whatever was stored before it is released by the frame.
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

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

namespace {
constexpr vlox::field_desc baidu_music_list_fields[] = {
    VLOX_RECORD_MANUAL(baidu_music_list, header),
    VLOX_ARRAY_MANUAL(baidu_music_list, mItems_count, mItems),
};
} // namespace
constexpr vlox::record_desc baidu_music_list_desc =
    vlox::make_record<baidu_music_list>(baidu_music_list_fields);

// 22 to 26: player events. Each holds, after its header, one to three values
// of the "resContent" object, which the event's own code looks up.
namespace {
constexpr vlox::field_desc play_cb_values_fields[] = {
    VLOX_INT(baidu_play_cb, usable),
    VLOX_INT(baidu_play_cb, currentIndex),
    VLOX_INT(baidu_play_cb, durationData),
};
constexpr vlox::record_desc play_cb_values =
    vlox::make_record<baidu_play_cb>(play_cb_values_fields);
constexpr vlox::field_desc baidu_play_cb_fields[] = {
    VLOX_RECORD_MANUAL(baidu_play_cb, header),
    VLOX_OBJECT_MANUAL(baidu_play_cb, "resContent", play_cb_values),
};

constexpr vlox::field_desc player_status_values_fields[] = {
    VLOX_INT(baidu_player_status, status),
};
constexpr vlox::record_desc player_status_values =
    vlox::make_record<baidu_player_status>(player_status_values_fields);
constexpr vlox::field_desc baidu_player_status_fields[] = {
    VLOX_RECORD_MANUAL(baidu_player_status, header),
    VLOX_OBJECT_MANUAL(baidu_player_status, "resContent", player_status_values),
};

constexpr vlox::field_desc play_position_values_fields[] = {
    VLOX_INT(baidu_play_position, position),
};
constexpr vlox::record_desc play_position_values =
    vlox::make_record<baidu_play_position>(play_position_values_fields);
constexpr vlox::field_desc baidu_play_position_fields[] = {
    VLOX_RECORD_MANUAL(baidu_play_position, header),
    VLOX_OBJECT_MANUAL(baidu_play_position, "resContent", play_position_values),
};

constexpr vlox::field_desc play_progress_values_fields[] = {
    VLOX_INT(baidu_play_progress, playedTime),
};
constexpr vlox::record_desc play_progress_values =
    vlox::make_record<baidu_play_progress>(play_progress_values_fields);
constexpr vlox::field_desc baidu_play_progress_fields[] = {
    VLOX_RECORD_MANUAL(baidu_play_progress, header),
    VLOX_OBJECT_MANUAL(baidu_play_progress, "resContent", play_progress_values),
};

// The free count is a text (a number sent for it gives null).
constexpr vlox::field_desc play_freecnt_values_fields[] = {
    VLOX_TEXT(baidu_play_freecnt, freeCnt),
};
constexpr vlox::record_desc play_freecnt_values =
    vlox::make_record<baidu_play_freecnt>(play_freecnt_values_fields);
constexpr vlox::field_desc baidu_play_freecnt_fields[] = {
    VLOX_RECORD_MANUAL(baidu_play_freecnt, header),
    VLOX_OBJECT_MANUAL(baidu_play_freecnt, "resContent", play_freecnt_values),
};
} // namespace
constexpr vlox::record_desc baidu_play_cb_desc =
    vlox::make_record<baidu_play_cb>(baidu_play_cb_fields);
constexpr vlox::record_desc baidu_player_status_desc =
    vlox::make_record<baidu_player_status>(baidu_player_status_fields);
constexpr vlox::record_desc baidu_play_position_desc =
    vlox::make_record<baidu_play_position>(baidu_play_position_fields);
constexpr vlox::record_desc baidu_play_progress_desc =
    vlox::make_record<baidu_play_progress>(baidu_play_progress_fields);
constexpr vlox::record_desc baidu_play_freecnt_desc =
    vlox::make_record<baidu_play_freecnt>(baidu_play_freecnt_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line baidu_header_lines[] = {
    VLOX_LINE_INT(baidu_header, taskId),
    VLOX_LINE_INT(baidu_header, resCode),
    VLOX_LINE_TEXT(baidu_header, resMsg),
};

constexpr vlox::dump_line music_item_lines[] = {
    VLOX_LINE_TEXT(baidu_music_item, mAlbumId),    VLOX_LINE_TEXT(baidu_music_item, mAlbumTitle),
    VLOX_LINE_TEXT(baidu_music_item, mArtist),     VLOX_LINE_TEXT(baidu_music_item, mFileDuration),
    VLOX_LINE_TEXT(baidu_music_item, mId),         VLOX_LINE_TEXT(baidu_music_item, mPicBig),
    VLOX_LINE_TEXT(baidu_music_item, mPicPremium), VLOX_LINE_TEXT(baidu_music_item, mPicSmall),
    VLOX_LINE_TEXT(baidu_music_item, mTitle),
};

// The count line shows the songs in the record, not the announced mCount.
constexpr vlox::dump_line music_list_lines[] = {
    VLOX_LINE_SUB(baidu_music_list, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_music_list, mItems_count, "mCount"),
    VLOX_LINE_ARRAY(baidu_music_list, mItems_count, mItems, "", ":", 0, music_item_lines),
};

// The events: the header lines, then the values under their keys; the play
// progress prints its value as "playedtime".
constexpr vlox::dump_line play_cb_lines[] = {
    VLOX_LINE_SUB(baidu_play_cb, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_cb, play_cb_values),
};
constexpr vlox::dump_line player_status_lines[] = {
    VLOX_LINE_SUB(baidu_player_status, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_player_status, player_status_values),
};
constexpr vlox::dump_line play_position_lines[] = {
    VLOX_LINE_SUB(baidu_play_position, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_position, play_position_values),
};
constexpr vlox::dump_line play_progress_lines[] = {
    VLOX_LINE_SUB(baidu_play_progress, header, baidu_header_lines),
    VLOX_LINE_INT_AS(baidu_play_progress, playedTime, "playedtime"),
};
constexpr vlox::dump_line play_freecnt_lines[] = {
    VLOX_LINE_SUB(baidu_play_freecnt, header, baidu_header_lines),
    VLOX_LINE_FIELDS_OF(baidu_play_freecnt, play_freecnt_values),
};

// Reads the music player header from the top level; a missing member gives
// 0 or null.
void baidu_read_header(const node *root, baidu_header *header) {
    // Integers and one text: the fill cannot fail (a text that cannot be
    // copied stays null and is reported by the copy itself).
    (void)vlox::fill_record(root, header, vlox::desc_of<baidu_header>::value);
}

// The content of a player event whose header is read: only a successful
// event (resCode 0, as stored: the low 32 bits of the number sent) carries
// it, and then "resContent" is required; any other code counts as parsed,
// every value staying 0 or null. `values` describes the event's values in
// `rec`; `func` names the event's parse operation in the report.
int32_t baidu_read_event(const char *func, const node *root, const baidu_header &header, void *rec,
                         const vlox::record_desc &values) {
    if (header.resCode != 0)
        return VLOX_OK;
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(func, __LINE__);
    // Integers or one text: the fill cannot fail.
    (void)vlox::fill_record(content, rec, values);
    return VLOX_OK;
}

} // namespace

// ---------------------------------------------------------------------------
// 21: music list
// ---------------------------------------------------------------------------

int32_t baidu_parse_music_list(const node *root, vlox_json_msg *msg) {
    baidu_music_list &rec = msg->payload.baidu_music_list;
    baidu_read_header(root, &rec.header);
    // resCode -1: the player has no list to send; the message counts as
    // parsed without content.
    if (rec.header.resCode == -1) {
        rec.mItems_count = 0;
        return VLOX_OK;
    }
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    // Announced count, kept as sent.
    yajl_tree_get_int(content, "mCount", &rec.mCount);
    // The songs of "mItems", or of "newSongsList" when "mItems" is no array.
    const node *songs = vlox::tree_get(content, "mItems", vlox::node_array);
    if (!songs)
        songs = vlox::tree_get(content, "newSongsList", vlox::node_array);
    if (!songs)
        return vlox::report_error(__func__, __LINE__);
    // An empty list has no song block.
    if (vlox::fill_array_node(songs, &rec.mItems_count, &rec.mItems) != fill_status::ok)
        return vlox::report_error(__func__, __LINE__);
    return VLOX_OK;
}

void baidu_free_music_list(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_music_list, baidu_music_list_desc);
}

void baidu_dump_music_list(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_music_list,
                      music_list_lines);
}

// ---------------------------------------------------------------------------
// 22: play callback
// ---------------------------------------------------------------------------

int32_t baidu_parse_play_cb(const node *root, vlox_json_msg *msg) {
    baidu_play_cb &rec = msg->payload.baidu_play_cb;
    baidu_read_header(root, &rec.header);
    // resCode 105: the player cannot use what was asked for. The application
    // sees a successful callback (resCode 0) that is not usable; the content
    // is not read.
    if (rec.header.resCode == 105) {
        rec.header.resCode = 0;
        rec.usable = 0;
        return VLOX_OK;
    }
    return baidu_read_event(__func__, root, rec.header, &rec, play_cb_values);
}

void baidu_free_play_cb(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_play_cb, baidu_play_cb_desc);
}

void baidu_dump_play_cb(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_play_cb,
                      play_cb_lines);
}

// ---------------------------------------------------------------------------
// 23: player status
// ---------------------------------------------------------------------------

int32_t baidu_parse_player_status(const node *root, vlox_json_msg *msg) {
    baidu_player_status &rec = msg->payload.baidu_player_status;
    baidu_read_header(root, &rec.header);
    return baidu_read_event(__func__, root, rec.header, &rec, player_status_values);
}

void baidu_free_player_status(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_player_status, baidu_player_status_desc);
}

void baidu_dump_player_status(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_player_status,
                      player_status_lines);
}

// ---------------------------------------------------------------------------
// 24: play position
// ---------------------------------------------------------------------------

int32_t baidu_parse_play_position(const node *root, vlox_json_msg *msg) {
    baidu_play_position &rec = msg->payload.baidu_play_position;
    baidu_read_header(root, &rec.header);
    return baidu_read_event(__func__, root, rec.header, &rec, play_position_values);
}

void baidu_free_play_position(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_play_position, baidu_play_position_desc);
}

void baidu_dump_play_position(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_play_position,
                      play_position_lines);
}

// ---------------------------------------------------------------------------
// 25: play progress
// ---------------------------------------------------------------------------

int32_t baidu_parse_play_progress(const node *root, vlox_json_msg *msg) {
    baidu_play_progress &rec = msg->payload.baidu_play_progress;
    baidu_read_header(root, &rec.header);
    return baidu_read_event(__func__, root, rec.header, &rec, play_progress_values);
}

void baidu_free_play_progress(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_play_progress, baidu_play_progress_desc);
}

void baidu_dump_play_progress(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_play_progress,
                      play_progress_lines);
}

// ---------------------------------------------------------------------------
// 26: free play count
// ---------------------------------------------------------------------------

int32_t baidu_parse_play_freecnt(const node *root, vlox_json_msg *msg) {
    baidu_play_freecnt &rec = msg->payload.baidu_play_freecnt;
    baidu_read_header(root, &rec.header);
    return baidu_read_event(__func__, root, rec.header, &rec, play_freecnt_values);
}

void baidu_free_play_freecnt(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.baidu_play_freecnt, baidu_play_freecnt_desc);
}

void baidu_dump_play_freecnt(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.baidu_play_freecnt,
                      play_freecnt_lines);
}
