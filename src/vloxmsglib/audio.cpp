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
#include "audio_records.h"
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;
using namespace vlox::audio;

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
