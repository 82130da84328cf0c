// The dispatch table's row of a type, found by a search of the table from
// its first row: the tests' reference for the rows the library looks up.
#ifndef VLOXMSG_TEST_TABLE_ROW_H
#define VLOXMSG_TEST_TABLE_ROW_H
#include "vloxmsg_internal.h"

#include <cstdint>

namespace vtest {

// The row of `type`; null when no row has it.
inline const vlox::dispatch_row *table_row(int32_t type) {
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (callbacks[i].type == type)
            return &callbacks[i];
    }
    return nullptr;
}

} // namespace vtest

#endif
