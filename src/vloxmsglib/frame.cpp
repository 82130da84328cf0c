// The message frame: the envelope, the dispatch table and the two exported
// entry points.
#include "audio_records.h"
#include "messages.h"
#include "music_records.h"
#include "portal_records.h"
#include "vehicle_records.h"
#include "vloxmsg_internal.h"

#include <cstddef>
#include <cstring>

// One row per registered message type, in the order of messages.h, which is
// the search order.
#define ROW(type, family, prefix, name, what)                                                      \
    {type,                                                                                         \
     prefix##parse_##name,                                                                         \
     prefix##free_##name,                                                                          \
     prefix##dump_##name,                                                                          \
     #prefix #name,                                                                                \
     #family,                                                                                      \
     &vlox::family::prefix##name##_desc},
const vlox_callback callbacks[] = {VLOX_MESSAGES(ROW)};
#undef ROW

const int32_t callback_cnt = static_cast<int32_t>(sizeof callbacks / sizeof callbacks[0]);

namespace {

const vlox_callback *find_row(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return &callbacks[i];
    }
    return nullptr;
}

} // namespace

int32_t vlox_alloc_msg(vlox_json_msg **msg) noexcept {
    auto *m = static_cast<vlox_json_msg *>(__zalloc(sizeof(vlox_json_msg)));
    if (!m) {
        std::printf("[%s] Out of memory.\n", __func__);
        return VLOX_ERR_NOMEM;
    }
    *msg = m;
    return VLOX_OK;
}

int32_t vlox_clear_msg(vlox_json_msg *msg) noexcept {
    const vlox_callback *row = find_row(msg->msg_type);
    if (!row)
        return VLOX_ERR_NO_TYPE;
    row->free(msg);
    return VLOX_OK;
}

extern "C" VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg,
                                                int32_t msg_type) {
    if (!json || !msg) {
        std::printf("[%s] BUG, invalid params\n", __func__);
        return VLOX_ERR_PARAMS;
    }

    vlox_json_msg *m = nullptr;
    if (vlox_alloc_msg(&m) != VLOX_OK)
        return VLOX_ERR_NOMEM;

    char err[1024];
    alignas(std::max_align_t) char scratch[4096]; // the first arena block of a small message
    vlox::tree *t = nullptr;
    switch (
        vlox::tree_parse(json, std::strlen(json), err, sizeof err, &t, scratch, sizeof scratch)) {
    case vlox::tree_status::ok:
        break;
    case vlox::tree_status::no_memory:
        std::printf("[%s] Out of memory.\n", __func__);
        vlox_delete_json_msg(m);
        return VLOX_ERR_NOMEM;
    case vlox::tree_status::syntax:
        // The head, the parser's error text (or "unknown error") and the
        // newline in one printf: the report reaches the stream whole, never
        // split by another thread's output.
        std::printf("[%s] yajl parse error: %s%s\n", __func__, err[0] != '\0' ? " " : "",
                    err[0] != '\0' ? err : "unknown error");
        vlox_delete_json_msg(m);
        return VLOX_ERR_PARSE;
    }

    m->msg_type = msg_type;
    const vlox_callback *row = find_row(msg_type);
    // Large element blocks are filled in the tree's arena first (helpers.cpp).
    vlox::fill_arena arena{t, nullptr};
    vlox::set_fill_arena(&arena);
    int32_t rc = row ? row->parse(vlox::tree_root(t), m) : VLOX_ERR_NO_TYPE;
    vlox::set_fill_arena(nullptr);
    // The record holds copies of everything it needs: the tree goes before
    // the dump, which keeps the peak heap of a call low.
    vlox::tree_free(t);

    if (rc != VLOX_OK) {
        vlox_delete_json_msg(m);
        return rc;
    }
    row->dump(m);
    *msg = m;
    return VLOX_OK;
}

extern "C" VLOX_API int32_t vlox_delete_json_msg(vlox_json_msg *msg) {
    if (!msg)
        return VLOX_OK;
    vlox_clear_msg(msg);
    vlox_free(msg);
    return VLOX_OK;
}
