// Audio content service messages.
//
// Every message carries the result header "interfaceGroup", "resultCode" and
// "resultMsg" at the root and its result under "retData". List messages have
// an array of elements there and start their payload with the fields of
// xm_common_data; paged list messages also carry "total_page",
// "current_page" and "total_count" and start with xm_common_page_data. The
// header parses never fail: a missing or non-array "retData" is an empty
// list. The only failure of a list parse is an element block that cannot be
// allocated ("[func][line] Error", -1).
#include "vloxmsg_internal.h"

#include <type_traits>

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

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

namespace {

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

} // namespace

// A list payload: its header's fields, then "retData", whose elements the
// list parse reads by its own rule.
#define XM_LIST(T) common_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)
#define XM_PAGED_LIST(T) page_header<T>(), VLOX_ARRAY_MANUAL(T, retData_count, retData)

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

namespace {
constexpr vlox::field_desc xm_categories_list_fields[] = {XM_LIST(xm_categories_list)};
constexpr vlox::field_desc xm_tag_list_fields[] = {XM_LIST(xm_tag_list)};
constexpr vlox::field_desc xm_albums_list_fields[] = {XM_PAGED_LIST(xm_albums_list)};
constexpr vlox::field_desc xm_albums_browse_fields[] = {XM_PAGED_LIST(xm_albums_browse)};
} // namespace
constexpr vlox::record_desc xm_categories_list_desc =
    vlox::make_record<xm_categories_list>(xm_categories_list_fields);
constexpr vlox::record_desc xm_tag_list_desc = vlox::make_record<xm_tag_list>(xm_tag_list_fields);
constexpr vlox::record_desc xm_albums_list_desc =
    vlox::make_record<xm_albums_list>(xm_albums_list_fields);
constexpr vlox::record_desc xm_albums_browse_desc =
    vlox::make_record<xm_albums_browse>(xm_albums_browse_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line common_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_data, resultCode),
    VLOX_LINE_TEXT(xm_common_data, resultMsg),
};

// The paging integers stand between the result code and the result message.
constexpr vlox::dump_line common_page_data_lines[] = {
    VLOX_LINE_TEXT(xm_common_page_data, interfaceGroup),
    VLOX_LINE_TEXT(xm_common_page_data, resultCode),
    VLOX_LINE_INT(xm_common_page_data, total_page),
    VLOX_LINE_INT(xm_common_page_data, current_page),
    VLOX_LINE_INT(xm_common_page_data, total_count),
    VLOX_LINE_TEXT(xm_common_page_data, resultMsg),
};

constexpr vlox::dump_line category_lines[] = {
    VLOX_LINE_TEXT(xm_category, category_name),
    VLOX_LINE_TEXT(xm_category, cover_url_large),
    VLOX_LINE_TEXT(xm_category, cover_url_middle),
    VLOX_LINE_TEXT(xm_category, cover_url_small),
    VLOX_LINE_INT(xm_category, id),
};

constexpr vlox::dump_line tag_lines[] = {
    VLOX_LINE_TEXT(xm_tag, tag_name),
};

constexpr vlox::dump_line album_lines[] = {
    VLOX_LINE_INT(xm_album, id),
    VLOX_LINE_TEXT(xm_album, album_title),
    VLOX_LINE_TEXT(xm_album, cover_url_middle),
    VLOX_LINE_TEXT(xm_album, cover_url_large),
    VLOX_LINE_TEXT(xm_album, cover_url_small),
    VLOX_LINE_TEXT(xm_album, album_tags),
    VLOX_LINE_TEXT(xm_album, album_intro),
};

constexpr vlox::dump_line subordinated_album_lines[] = {
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_large, "subordinated_album.cover_url_large"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_middle,
                      "subordinated_album.cover_url_middle"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, cover_url_small, "subordinated_album.cover_url_small"),
    VLOX_LINE_TEXT_AS(xm_subordinated_album, album_title, "subordinated_album.album_title"),
    VLOX_LINE_INT_AS(xm_subordinated_album, id, "subordinated_album.id"),
};

constexpr vlox::dump_line browse_track_lines[] = {
    VLOX_LINE_TEXT(xm_browse_track, cover_url_large),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_middle),
    VLOX_LINE_TEXT(xm_browse_track, cover_url_small),
    VLOX_LINE_INT(xm_browse_track, duration),
    VLOX_LINE_INT(xm_browse_track, id),
    VLOX_LINE_TEXT(xm_browse_track, track_title),
    VLOX_LINE_SUB(xm_browse_track, subordinated_album, subordinated_album_lines),
};

} // namespace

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

// After the header parse, whose count came from "retData": no block for an
// empty list, else one zero-filled block of element records, each filled
// from its element of the array. `func` names the message's parse
// operation in the failure report.
int32_t fill_list(const char *func, const node *root, void *rec, const vlox::record_desc &d) {
    const vlox::field_desc &list = list_of(d);
    const node *arr = vlox::tree_get(root, "retData", vlox::node_array);
    if (arr && vlox::fill_array_node_at(arr, &vlox::field_at<int32_t>(rec, list.count_off),
                                        static_cast<char *>(rec) + list.offset,
                                        *list.sub) != fill_status::ok)
        return vlox::report_error(func, __LINE__);
    return VLOX_OK;
}

// List parse: the header, then the elements.
int32_t parse_list(const char *func, const node *root, void *rec, const vlox::record_desc &d,
                   const header_ops &header) {
    header.parse(root, rec);
    return fill_list(func, root, rec, d);
}

// List release: what each element owns, then the header's texts and the
// element block.
void free_list(void *rec, const vlox::record_desc &d, const header_ops &header) {
    const vlox::field_desc &list = list_of(d);
    if (auto *e = static_cast<char *>(vlox::block_at(rec, list.offset))) {
        int32_t count = vlox::field_at<int32_t>(rec, list.count_off);
        for (int32_t i = 0; i < count; i++, e += list.sub->size)
            vlox::free_record(e, *list.sub);
    }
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
