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

// Reads the music player header from the top level; a missing member gives
// 0 or null.
void baidu_read_header(const node *root, baidu_header *header) {
    // Integers and one text: the fill cannot fail (a text that cannot be
    // copied stays null and is reported by the copy itself).
    (void)vlox::fill_record(root, header, vlox::desc_of<baidu_header>::value);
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
