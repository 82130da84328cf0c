// The tool's rows: every registered message type with its payload record's
// description, built from the list that the dispatch table is built from
// (messages.h). The descriptions are the library's own constant data, from
// the families' record headers; none of the library's code comes with them.
#include "audio_records.h"
#include "describe.h"
#include "messages.h"
#include "music_records.h"
#include "portal_records.h"
#include "vehicle_records.h"

namespace vlox_tool {

#define ROW(type, constant, ns, prefix, msg, what)                                                 \
    {type,                                                                                         \
     #prefix #msg,                                                                                 \
     vlox::ns::family.name,                                                                        \
     what,                                                                                         \
     &vlox::ns::prefix##msg##_desc,                                                                \
     vlox::ns::family.missing_result},
const row rows[] = {VLOX_MESSAGES(ROW)};
#undef ROW

const int32_t row_cnt = static_cast<int32_t>(sizeof rows / sizeof rows[0]);

} // namespace vlox_tool
