// vloxmsg --describe: prints a record description as the library reads it.
#include "describe.h"

#include "contract.h"

namespace vlox_tool {

namespace {

// What a field reads, in the words of the value kinds: an array of one
// element that the message sends as the element's object reads an object.
const char *kind_name(const vlox::field_desc &f) noexcept {
    if (f.sent == vlox::sent_as::one_object)
        return "object";
    switch (f.kind) {
    case vlox::field_kind::text:
    case vlox::field_kind::self_text:
        return "text";
    case vlox::field_kind::number_text:
        return "number text";
    case vlox::field_kind::integer:
        return "integer";
    case vlox::field_kind::record:
        return "object";
    case vlox::field_kind::array:
        return "array";
    }
    return "?";
}

bool has_sub(const vlox::field_desc &f) noexcept {
    return (f.kind == vlox::field_kind::record || f.kind == vlox::field_kind::array) && f.sub;
}

// The key column as printed: the element itself has no key; a field
// without one is filled from the object that holds it.
void key_text(const vlox::field_desc &f, const char **s, int *len) noexcept {
    if (f.kind == vlox::field_kind::self_text) {
        *s = "(element)";
    } else if (f.key.empty()) {
        *s = "(no key)";
    } else {
        *s = f.key.data();
        *len = static_cast<int>(f.key.size());
        return;
    }
    *len = static_cast<int>(std::strlen(*s));
}

// Nesting is bounded by the C records' own (a record cannot hold itself);
// the bound only guards the printer against a malformed description.
constexpr unsigned max_depth = 32;

int key_width(const vlox::record_desc &d, unsigned depth) noexcept {
    int width = 0;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        const char *s;
        int len;
        key_text(f, &s, &len);
        int w = static_cast<int>(2 * depth) + len;
        if (has_sub(f) && depth < max_depth) {
            int sub = key_width(*f.sub, depth + 1);
            if (sub > w)
                w = sub;
        }
        if (w > width)
            width = w;
    }
    return width;
}

// The rule of a field of `d` in words, each part after ", ".
void print_rule(std::FILE *out, const vlox::record_desc &d, const vlox::field_desc &f) noexcept {
    if (!f.rule)
        return;
    const vlox::field_rule &r = *f.rule;
    if (r.read_if != vlox::read_test::always) {
        char cond[160];
        condition_words(d, r, cond, sizeof cond);
        std::fprintf(out, ", read only when %s", cond);
    }
    switch (r.missing) {
    case vlox::when_missing::empty:
        break;
    case vlox::when_missing::fails:
        std::fputs(r.not_empty ? ", required, not empty" : ", required", out);
        break;
    case vlox::when_missing::fails_silently:
        std::fputs(", required (no report)", out);
        break;
    case vlox::when_missing::reported:
        std::fputs(", reported when missing", out);
        break;
    }
    if (r.announces) {
        char counted[256];
        counted_path(d, r, counted, sizeof counted);
        std::fprintf(out, ", announces the length of %s", counted);
    }
}

void print_fields(std::FILE *out, const vlox::record_desc &d, unsigned depth, int width) noexcept {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        const char *s;
        int len;
        key_text(f, &s, &len);
        int indent = static_cast<int>(2 * depth);
        std::fprintf(out, "%*s%.*s%*s  %s", indent, "", len, s, width - indent - len, "",
                     kind_name(f));
        print_rule(out, d, f);
        if (f.sent == vlox::sent_as::other_key && i > 0)
            std::fprintf(out, ", in place of %.*s", static_cast<int>(d.fields[i - 1].key.size()),
                         d.fields[i - 1].key.data());
        std::fputc('\n', out);
        if (has_sub(f)) {
            if (depth < max_depth)
                print_fields(out, *f.sub, depth + 1, width);
            else
                std::fprintf(out, "%*s...\n", indent + 2, "");
        }
    }
}

} // namespace

const row *find_row(int32_t type) noexcept {
    for (int32_t i = 0; i < row_cnt; i++) {
        if (rows[i].type == type)
            return &rows[i];
    }
    return nullptr;
}

void describe_fields(std::FILE *out, const vlox::record_desc &d) noexcept {
    print_fields(out, d, 0, key_width(d, 0));
}

void describe_row(std::FILE *out, const row &r) noexcept {
    std::fprintf(out, "%d %s (%s)\n", r.type, r.name, r.family);
    describe_fields(out, *r.desc);
}

} // namespace vlox_tool
