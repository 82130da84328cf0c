// Music player service messages.
//
// Every message starts with the header "taskId", "resCode" and "resMsg" at
// the top level, read first and never required, and carries its content in
// the object "resContent". Every failure prints "[func][line] Error" and
// gives -1; whatever was stored before it is released by the frame.
#include "music_records.h"
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;
using namespace vlox::music;

namespace {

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
