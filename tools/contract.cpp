// What --schema and --check share: the words and kinds of what the library
// reads for a field, and the integer value it takes from a number.
#include "contract.h"

namespace vlox_tool {

json_kind read_kind(const vlox::field_desc &f) noexcept {
    if (f.sent == vlox::sent_as::one_object)
        return json_kind::object;
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        return json_kind::string;
    case vlox::field_kind::number_text:
    case vlox::field_kind::integer:
        return json_kind::number;
    case vlox::field_kind::record:
        return json_kind::object;
    case vlox::field_kind::array:
        return json_kind::array;
    }
    return json_kind::null;
}

const char *read_words(const vlox::field_desc &f) noexcept {
    if (f.kind == vlox::field_kind::number_text)
        return "a number";
    if (f.kind == vlox::field_kind::integer)
        return "an integer";
    switch (read_kind(f)) {
    case json_kind::string:
        return "a text";
    case json_kind::object:
        return "an object";
    default:
        return "an array";
    }
}

bool element_may_be_text(const vlox::record_desc &elem) noexcept {
    for (uint32_t i = 0; i < elem.n_fields; i++) {
        if (elem.fields[i].kind == vlox::field_kind::self_text)
            return true;
    }
    return false;
}

namespace {

// The rule of a field that the generic walk reads.
constexpr vlox::field_rule no_rule;

} // namespace

const vlox::field_rule &rule_of(const vlox::field_desc &f) noexcept {
    return f.rule ? *f.rule : no_rule;
}

bool is_conditional(const vlox::field_desc &f) noexcept {
    return rule_of(f).read_if != vlox::read_test::always;
}

namespace {

// The field that the rule `r` of a field of `d` refers to, as the
// description's references give it; `*via` gets the field of the member
// object it is read from (null for the object that holds the rule's field).
const vlox::field_desc *referred_by(const vlox::record_desc &d, const vlox::field_rule &r,
                                    const vlox::field_desc **via) {
    *via = nullptr;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_ref ref = d.refs[i];
        if (d.fields[i].rule != &r || ref.at == vlox::no_field)
            continue;
        if (ref.in == vlox::no_field)
            return &d.fields[ref.at];
        const vlox::field_desc &object = d.fields[ref.in];
        if (!object.key.empty())
            *via = &object;
        return &object.sub->fields[ref.at];
    }
    return nullptr;
}

} // namespace

std::string_view condition_key(const vlox::record_desc &d, const vlox::field_rule &r) noexcept {
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *tested = referred_by(d, r, &via);
    return tested && !via ? tested->key : std::string_view();
}

void condition_words(const vlox::record_desc &d, const vlox::field_rule &r, char *buf,
                     size_t size) noexcept {
    std::string_view key = condition_key(d, r);
    int key_len = static_cast<int>(key.size());
    switch (r.read_if) {
    case vlox::read_test::always:
        std::snprintf(buf, size, "always");
        break;
    case vlox::read_test::equals:
        std::snprintf(buf, size, "%.*s is %d", key_len, key.data(), r.if_value);
        break;
    case vlox::read_test::differs:
        std::snprintf(buf, size, "%.*s is not %d", key_len, key.data(), r.if_value);
        break;
    case vlox::read_test::is_array:
        std::snprintf(buf, size, "%.*s is an array", key_len, key.data());
        break;
    }
}

void counted_path(const vlox::record_desc &d, const vlox::field_rule &r, char *buf,
                  size_t size) noexcept {
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *counted = referred_by(d, r, &via);
    std::string_view key = counted ? counted->key : std::string_view();
    if (via)
        std::snprintf(buf, size, "%.*s/%.*s", static_cast<int>(via->key.size()), via->key.data(),
                      static_cast<int>(key.size()), key.data());
    else
        std::snprintf(buf, size, "%.*s", static_cast<int>(key.size()), key.data());
}

int64_t number_value(const char *text, size_t len, bool *plain) noexcept {
    size_t i = 0;
    bool negative = i < len && text[i] == '-';
    if (negative)
        i++;
    if (i < len && text[i] == '+')
        i++;
    // The magnitude of the smallest value is one more than the largest's.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    bool saturated = false;
    *plain = i < len;
    for (; i < len; i++) {
        unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d > 9 || magnitude > (limit - d) / 10) {
            saturated = true;
            break;
        }
        magnitude = magnitude * 10 + d;
    }
    if (saturated) {
        *plain = false;
        return negative ? INT64_MIN : INT64_MAX;
    }
    if (negative)
        return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

void print_json_string(std::FILE *out, const char *s, size_t len) noexcept {
    std::fputc('"', out);
    for (size_t i = 0; i < len; i++) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else if (c < 0x20)
            std::fprintf(out, "\\u%04x", c);
        else
            std::fputc(c, out);
    }
    std::fputc('"', out);
}

} // namespace vlox_tool
