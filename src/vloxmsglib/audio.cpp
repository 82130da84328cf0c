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

int32_t xm_parse_common_data(const node *root, xm_common_data *rec) {
    yajl_tree_get_string_and_copy(root, "interfaceGroup", &rec->interfaceGroup);
    yajl_tree_get_string_and_copy(root, "resultCode", &rec->resultCode);
    yajl_tree_get_string_and_copy(root, "resultMsg", &rec->resultMsg);
    rec->retData = nullptr;
    const node *list = vlox::tree_get(root, "retData", vlox::node_array);
    rec->retData_count = list ? static_cast<int32_t>(list->len) : 0;
    return VLOX_OK;
}

void xm_free_common_data(xm_common_data *rec) {
    vlox_free(rec->interfaceGroup);
    vlox_free(rec->resultCode);
    vlox_free(rec->resultMsg);
    vlox_free(rec->retData);
}

void xm_dump_common_data(vlox::dump_writer &w, const xm_common_data *rec) {
    vlox::write_frame_open(w, vlox::dump_frame::dump_start, __func__);
    vlox::write_lines(w, rec, common_data_lines);
}

int32_t xm_parse_common_page_data(const node *root, xm_common_page_data *rec) {
    yajl_tree_get_string_and_copy(root, "interfaceGroup", &rec->interfaceGroup);
    yajl_tree_get_string_and_copy(root, "resultCode", &rec->resultCode);
    yajl_tree_get_string_and_copy(root, "resultMsg", &rec->resultMsg);
    yajl_tree_get_int(root, "total_page", &rec->total_page);
    yajl_tree_get_int(root, "current_page", &rec->current_page);
    yajl_tree_get_int(root, "total_count", &rec->total_count);
    rec->retData = nullptr;
    const node *list = vlox::tree_get(root, "retData", vlox::node_array);
    rec->retData_count = list ? static_cast<int32_t>(list->len) : 0;
    return VLOX_OK;
}

void xm_free_common_page_data(xm_common_page_data *rec) {
    vlox_free(rec->interfaceGroup);
    vlox_free(rec->resultCode);
    vlox_free(rec->resultMsg);
    vlox_free(rec->retData);
}

void xm_dump_common_page_data(vlox::dump_writer &w, const xm_common_page_data *rec) {
    vlox::write_frame_open(w, vlox::dump_frame::dump_start, __func__);
    vlox::write_lines(w, rec, common_page_data_lines);
}

// ---------------------------------------------------------------------------
// List procedures
// ---------------------------------------------------------------------------

namespace {

// A paged list payload is recognised by its paging fields.
template <class T, class = void>
struct is_paged : std::false_type {};
template <class T>
struct is_paged<T, std::void_t<decltype(&T::total_page)>> : std::true_type {};

// The result header that the list payload T starts with: xm_common_data, or
// xm_common_page_data for a paged list. Every list payload repeats its
// header's fields at the same places, with retData typed for its elements.
template <class T>
auto *header_of(T &rec) {
    using H = std::conditional_t<is_paged<T>::value, xm_common_page_data, xm_common_data>;
    static_assert(sizeof(T) == sizeof(H), "a list payload is its header");
    static_assert(offsetof(T, interfaceGroup) == offsetof(H, interfaceGroup) &&
                      offsetof(T, resultCode) == offsetof(H, resultCode) &&
                      offsetof(T, resultMsg) == offsetof(H, resultMsg) &&
                      offsetof(T, retData_count) == offsetof(H, retData_count) &&
                      offsetof(T, retData) == offsetof(H, retData),
                  "a list payload has its header's layout");
    return reinterpret_cast<H *>(&rec);
}

int32_t parse_header(const node *root, xm_common_data *h) {
    return xm_parse_common_data(root, h);
}
int32_t parse_header(const node *root, xm_common_page_data *h) {
    return xm_parse_common_page_data(root, h);
}
void free_header(xm_common_data *h) {
    xm_free_common_data(h);
}
void free_header(xm_common_page_data *h) {
    xm_free_common_page_data(h);
}
void dump_header(vlox::dump_writer &w, const xm_common_data *h) {
    xm_dump_common_data(w, h);
}
void dump_header(vlox::dump_writer &w, const xm_common_page_data *h) {
    xm_dump_common_page_data(w, h);
}

// Fills the elements of "retData" after the header parse, whose count came
// from the same array: no block for an empty list, else one zero-filled
// block of element records, each filled from its element of the array.
// `func` names the message's parse operation in the failure report.
template <class E>
int32_t fill_list(const char *func, const node *root, int32_t *count, E **block) {
    const node *list = vlox::tree_get(root, "retData", vlox::node_array);
    if (list && vlox::fill_array_node(list, count, block) != fill_status::ok)
        return vlox::report_error(func, __LINE__);
    return VLOX_OK;
}

// List parse: the header, then the elements.
template <class T>
int32_t parse_list(const char *func, const node *root, T &rec) {
    parse_header(root, header_of(rec));
    return fill_list(func, root, &rec.retData_count, &rec.retData);
}

// List release: what each element owns, then the header's texts and the
// element block.
template <class T>
void free_list(T &rec) {
    using E = std::remove_pointer_t<decltype(rec.retData)>;
    if (rec.retData) {
        for (int32_t i = 0; i < rec.retData_count; i++)
            vlox::free_record(&rec.retData[i], vlox::desc_of<E>::value);
    }
    free_header(header_of(rec));
}

// List dump: the header's lines, then per element its index and `lines`; no
// closing line. Written in one piece.
template <class T, size_t N>
void dump_list(T &rec, const vlox::dump_line (&lines)[N]) {
    const vlox::dump_line elements = VLOX_LINE_ARRAY(T, retData_count, retData, "", ":", 0, lines);
    vlox::dump_writer w(stdout);
    dump_header(w, header_of(rec));
    vlox::write_lines(w, &rec, &elements, 1);
}

} // namespace

// ---------------------------------------------------------------------------
// 5: category list
// ---------------------------------------------------------------------------

int32_t xm_parse_categories_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, msg->payload.xm_categories_list);
}

void xm_free_categories_list(vlox_json_msg *msg) {
    free_list(msg->payload.xm_categories_list);
}

void xm_dump_categories_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_categories_list, category_lines);
}

// ---------------------------------------------------------------------------
// 6: tag list
// ---------------------------------------------------------------------------

int32_t xm_parse_tag_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, msg->payload.xm_tag_list);
}

void xm_free_tag_list(vlox_json_msg *msg) {
    free_list(msg->payload.xm_tag_list);
}

void xm_dump_tag_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_tag_list, tag_lines);
}

// ---------------------------------------------------------------------------
// 7: album page
// ---------------------------------------------------------------------------

int32_t xm_parse_albums_list(const node *root, vlox_json_msg *msg) {
    return parse_list(__func__, root, msg->payload.xm_albums_list);
}

void xm_free_albums_list(vlox_json_msg *msg) {
    free_list(msg->payload.xm_albums_list);
}

void xm_dump_albums_list(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_albums_list, album_lines);
}

// ---------------------------------------------------------------------------
// 8: album browse page
// ---------------------------------------------------------------------------

int32_t xm_parse_albums_browse(const node *root, vlox_json_msg *msg) {
    xm_albums_browse &rec = msg->payload.xm_albums_browse;
    xm_parse_common_page_data(root, header_of(rec));
    // A browse page with total_page 0 carries no tracks: retData_count keeps
    // the length of "retData", but no block is allocated and none is read.
    if (rec.total_page == 0)
        return VLOX_OK;
    return fill_list(__func__, root, &rec.retData_count, &rec.retData);
}

// With total_page 0 the parse left retData null, so no track is walked.
void xm_free_albums_browse(vlox_json_msg *msg) {
    free_list(msg->payload.xm_albums_browse);
}

void xm_dump_albums_browse(vlox_json_msg *msg) {
    dump_list(msg->payload.xm_albums_browse, browse_track_lines);
}
