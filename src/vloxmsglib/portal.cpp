// Portal content service messages.
//
// Every portal message is one object: the header members "requestID", "time",
// "resCode" and "resMsg" at the top level, read first and never required, and
// the content under "resContent". Every failure prints "[func][line] Error"
// and gives -1; whatever was stored before it is released by the frame.
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

template <>
struct vlox::desc_of<t7q_header> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_header, requestID),
        VLOX_TEXT(t7q_header, time),
        VLOX_TEXT(t7q_header, resCode),
        VLOX_TEXT(t7q_header, resMsg),
    };
    static constexpr record_desc value = make_record<t7q_header>(fields);
};

template <>
struct vlox::desc_of<t7q_news_channel_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_channel_item, channelId),
        VLOX_TEXT(t7q_news_channel_item, name),
    };
    static constexpr record_desc value = make_record<t7q_news_channel_item>(fields);
};

namespace {
constexpr vlox::field_desc t7q_news_channel_fields[] = {
    VLOX_RECORD_MANUAL(t7q_news_channel, header),
    VLOX_ARRAY_MANUAL(t7q_news_channel, totalNum, channelList),
};
} // namespace
constexpr vlox::record_desc t7q_news_channel_desc =
    vlox::make_record<t7q_news_channel>(t7q_news_channel_fields);

// A content part is an image object or a plain JSON string of text.
template <>
struct vlox::desc_of<t7q_news_part> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_part, height),
        VLOX_TEXT(t7q_news_part, width),
        VLOX_TEXT(t7q_news_part, url),
        VLOX_SELF_TEXT(t7q_news_part, text),
    };
    static constexpr record_desc value = make_record<t7q_news_part>(fields);
};

template <>
struct vlox::desc_of<t7q_news_image> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_image, height),
        VLOX_TEXT(t7q_news_image, width),
        VLOX_TEXT(t7q_news_image, url),
    };
    static constexpr record_desc value = make_record<t7q_news_image>(fields);
};

// In reading order: the texts, then the parts. The images are read by the
// parse itself, since an item without parts has no images either.
template <>
struct vlox::desc_of<t7q_news_item> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_item, channelId),
        VLOX_TEXT(t7q_news_item, channelName),
        VLOX_TEXT(t7q_news_item, content),
        VLOX_TEXT(t7q_news_item, desc),
        VLOX_TEXT(t7q_news_item, pubDate),
        VLOX_TEXT(t7q_news_item, source),
        VLOX_TEXT(t7q_news_item, title),
        VLOX_ARRAY(t7q_news_item, allList_count, allList),
        VLOX_ARRAY_MANUAL(t7q_news_item, imageurls_count, imageurls),
    };
    static constexpr record_desc value = make_record<t7q_news_item>(fields);
};

template <>
struct vlox::desc_of<t7q_news_page> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(t7q_news_page, allNum),
        VLOX_TEXT(t7q_news_page, allPages),
        VLOX_TEXT(t7q_news_page, currentPage),
        VLOX_ARRAY_MANUAL(t7q_news_page, contentlist_count, contentlist),
    };
    static constexpr record_desc value = make_record<t7q_news_page>(fields);
};

namespace {
constexpr vlox::field_desc t7q_news_fields[] = {
    VLOX_RECORD_MANUAL(t7q_news, header),
    VLOX_RECORD_MANUAL(t7q_news, page),
};
} // namespace
constexpr vlox::record_desc t7q_news_desc = vlox::make_record<t7q_news>(t7q_news_fields);

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line t7q_header_lines[] = {
    VLOX_LINE_TEXT(t7q_header, requestID),
    VLOX_LINE_TEXT(t7q_header, time),
    VLOX_LINE_TEXT(t7q_header, resCode),
    VLOX_LINE_TEXT(t7q_header, resMsg),
};

constexpr vlox::dump_line news_channel_item_lines[] = {
    VLOX_LINE_TEXT(t7q_news_channel_item, channelId),
    VLOX_LINE_TEXT(t7q_news_channel_item, name),
};

constexpr vlox::dump_line news_channel_lines[] = {
    VLOX_LINE_SUB(t7q_news_channel, header, t7q_header_lines),
    VLOX_LINE_INT(t7q_news_channel, totalNum),
    VLOX_LINE_ARRAY(t7q_news_channel, totalNum, channelList, "channel ", "", 0,
                    news_channel_item_lines),
};

constexpr vlox::dump_line news_part_lines[] = {
    VLOX_LINE_TEXT(t7q_news_part, height),
    VLOX_LINE_TEXT(t7q_news_part, width),
    VLOX_LINE_TEXT(t7q_news_part, url),
    VLOX_LINE_TEXT(t7q_news_part, text),
};

constexpr vlox::dump_line news_image_lines[] = {
    VLOX_LINE_TEXT(t7q_news_image, height),
    VLOX_LINE_TEXT(t7q_news_image, width),
    VLOX_LINE_TEXT(t7q_news_image, url),
};

constexpr vlox::dump_line news_item_lines[] = {
    VLOX_LINE_TEXT(t7q_news_item, channelId),
    VLOX_LINE_TEXT(t7q_news_item, channelName),
    VLOX_LINE_TEXT(t7q_news_item, content),
    VLOX_LINE_TEXT(t7q_news_item, desc),
    VLOX_LINE_TEXT(t7q_news_item, pubDate),
    VLOX_LINE_TEXT(t7q_news_item, source),
    VLOX_LINE_TEXT(t7q_news_item, title),
    VLOX_LINE_INT_AS(t7q_news_item, allList_count, "allList_cnt"),
    VLOX_LINE_ARRAY(t7q_news_item, allList_count, allList, "allListitem ", ":", 0, news_part_lines),
    VLOX_LINE_INT_AS(t7q_news_item, imageurls_count, "img_url_cnt"),
    VLOX_LINE_ARRAY(t7q_news_item, imageurls_count, imageurls, "imageurls ", "", 0,
                    news_image_lines),
};

// The item count stands before the current page.
constexpr vlox::dump_line news_page_lines[] = {
    VLOX_LINE_TEXT(t7q_news_page, allNum),
    VLOX_LINE_TEXT(t7q_news_page, allPages),
    VLOX_LINE_INT_AS(t7q_news_page, contentlist_count, "list_cnt"),
    VLOX_LINE_TEXT(t7q_news_page, currentPage),
    VLOX_LINE_ARRAY(t7q_news_page, contentlist_count, contentlist, "item ", "", 0, news_item_lines),
};

constexpr vlox::dump_line news_lines[] = {
    VLOX_LINE_SUB(t7q_news, header, t7q_header_lines),
    VLOX_LINE_SUB(t7q_news, page, news_page_lines),
};

// Reads the portal header from the top level; a missing member stays null.
void t7q_read_header(const node *root, t7q_header *header) {
    // Texts only: the fill cannot fail (a text that cannot be copied stays
    // null and is reported by the copy itself).
    (void)vlox::fill_record(root, header, vlox::desc_of<t7q_header>::value);
}

} // namespace

// ---------------------------------------------------------------------------
// 1: news channel list
// ---------------------------------------------------------------------------

int32_t t7q_parse_news_channel(const node *root, vlox_json_msg *msg) {
    t7q_news_channel &rec = msg->payload.t7q_news_channel;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    // The announced count stands beside "resContent", not inside it.
    yajl_tree_get_int(root, "totalNum", &rec.totalNum);
    const node *list = vlox::tree_get(content, "channelList", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    const auto len = static_cast<int32_t>(list->len);
    if (rec.totalNum != len)
        std::printf("[%s][%d] BUG: totalNum %d, array_len %d\n", __func__, __LINE__, rec.totalNum,
                    len);
    // The list itself counts: fill_block stores its length into totalNum. An
    // empty list still gets its (empty) block.
    if (vlox::fill_block(list, &rec.totalNum, &rec.channelList) != fill_status::ok)
        return vlox::report_error(__func__, __LINE__);
    return VLOX_OK;
}

void t7q_free_news_channel(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_news_channel, t7q_news_channel_desc);
}

void t7q_dump_news_channel(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_news_channel,
                      news_channel_lines);
}

// ---------------------------------------------------------------------------
// 2: news page
// ---------------------------------------------------------------------------

int32_t t7q_parse_news(const node *root, vlox_json_msg *msg) {
    t7q_news &rec = msg->payload.t7q_news;
    t7q_read_header(root, &rec.header);
    const node *content = vlox::tree_get(root, "resContent", vlox::node_object);
    if (!content)
        return vlox::report_error(__func__, __LINE__);
    const node *page = vlox::tree_get(content, "page", vlox::node_object);
    if (!page)
        return vlox::report_error(__func__, __LINE__);
    // The page's texts; its item list is read below.
    (void)vlox::fill_record(page, &rec.page, vlox::desc_of<t7q_news_page>::value);
    const node *list = vlox::tree_get(page, "contentlist", vlox::node_array);
    if (!list)
        return vlox::report_error(__func__, __LINE__);
    rec.page.contentlist_count = static_cast<int32_t>(list->len);
    // An empty page has no item block.
    if (list->len == 0)
        return VLOX_OK;
    rec.page.contentlist =
        static_cast<t7q_news_item *>(vlox::alloc_block(list->len, sizeof(t7q_news_item)));
    if (!rec.page.contentlist)
        return vlox::report_error(__func__, __LINE__);

    const node *e = list->u.first;
    for (uint32_t i = 0; i < list->len && e; i++, e = e->next) {
        t7q_news_item &item = rec.page.contentlist[i];
        // The item's texts, then its content parts.
        if (vlox::fill_record(e, &item, vlox::desc_of<t7q_news_item>::value) != fill_status::ok)
            return vlox::report_error(__func__, __LINE__);
        // An item without a part list is complete: its images are not read.
        if (!vlox::tree_get(e, "allList", vlox::node_array))
            continue;
        if (vlox::fill_array(e, "imageurls", &item.imageurls_count, &item.imageurls) !=
            fill_status::ok)
            return vlox::report_error(__func__, __LINE__);
    }
    return VLOX_OK;
}

void t7q_free_news(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.t7q_news, t7q_news_desc);
}

void t7q_dump_news(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.t7q_news, news_lines);
}
