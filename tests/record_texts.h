// Every text that a filled record holds, found by its description: texts,
// number texts and a string element's own text, in embedded records and in
// every element of its arrays (an array's entry under another key holds
// none of its own).
#ifndef VLOXMSG_TEST_RECORD_TEXTS_H
#define VLOXMSG_TEST_RECORD_TEXTS_H
#include "records.h"

#include <cstdint>
#include <string>

namespace vtest {

// Calls visit(text, field, path) for each non-null text of `rec`; `path`
// names the arrays on the way ("result/weathers/").
template <class Visit>
void for_each_text(const void *rec, const vlox::record_desc &d, Visit &&visit,
                   const std::string &path = "") {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        switch (f.kind) {
        case vlox::field_kind::text:
        case vlox::field_kind::number_text:
        case vlox::field_kind::self_text:
            if (const char *t = vlox::field_at<char *>(rec, f.offset))
                visit(t, f, path);
            break;
        case vlox::field_kind::integer:
            break;
        case vlox::field_kind::record:
            for_each_text(static_cast<const char *>(rec) + f.offset, *f.sub, visit, path);
            break;
        case vlox::field_kind::array:
            if (f.sent == vlox::sent_as::other_key)
                break;
            if (const char *e = static_cast<const char *>(vlox::block_at(rec, f.offset))) {
                const int32_t count = vlox::field_at<int32_t>(rec, f.count_off);
                for (int32_t j = 0; j < count; j++, e += f.sub->size)
                    for_each_text(e, *f.sub, visit, path + std::string(f.key) + "/");
            }
            break;
        }
    }
}

} // namespace vtest

#endif
