// Parsed JSON values (YAJL's tree) written back as text, for the tests that
// send rewritten messages.
#ifndef VLOXMSG_TEST_JSON_WRITE_H
#define VLOXMSG_TEST_JSON_WRITE_H

#include <yajl/yajl_gen.h>
#include <yajl/yajl_tree.h>

#include <cstring>
#include <string>

namespace vtest {

inline void write_string(yajl_gen g, const std::string &s) {
    yajl_gen_string(g, reinterpret_cast<const unsigned char *>(s.data()), s.size());
}

// A string, number, boolean or null as it was parsed (anything else is
// written as null).
inline void write_scalar(yajl_gen g, yajl_val v) {
    if (YAJL_IS_STRING(v))
        write_string(g, v->u.string);
    else if (YAJL_IS_NUMBER(v))
        yajl_gen_number(g, v->u.number.r, std::strlen(v->u.number.r));
    else if (YAJL_IS_TRUE(v) || YAJL_IS_FALSE(v))
        yajl_gen_bool(g, YAJL_IS_TRUE(v));
    else
        yajl_gen_null(g);
}

// The text that `write(g)` generates on a new generator.
template <class Write>
std::string generated_text(Write &&write) {
    yajl_gen g = yajl_gen_alloc(nullptr);
    write(g);
    const unsigned char *buf = nullptr;
    size_t len = 0;
    yajl_gen_get_buf(g, &buf, &len);
    std::string out(reinterpret_cast<const char *>(buf), len);
    yajl_gen_free(g);
    return out;
}

} // namespace vtest

#endif
