// What --schema and --check share: the words and kinds of what the library
// reads for a field, the integer value it takes from a number, the rule of
// a message's own code, and the findings with their output.
#include "contract.h"

#include "music_records.h"

namespace vlox_tool {

// The one_object test comes first because such a field can have the kind array in its description
// and still arrive as a bare object; the switch alone would answer array for it.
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
    // Reached only for a kind that matches no case above; read_words turns this result into "an
    // array".
    return json_kind::null;
}

const char *read_words(const vlox::field_desc &f) noexcept {
    // Both number kinds are worded before read_kind is asked, since it folds them into one JSON
    // kind and the difference would be lost.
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

// Callers get a reference in either case, so they can test a rule's members without a null check.
// no_rule has static storage, so the reference stays valid.
const vlox::field_rule &rule_of(const vlox::field_desc &f) noexcept {
    return f.rule ? *f.rule : no_rule;
}

bool is_conditional(const vlox::field_desc &f) noexcept {
    return rule_of(f).read_if != vlox::read_test::always;
}

const vlox::field_desc *referred_field(const vlox::record_desc &d, const vlox::field_desc &f,
                                       const vlox::field_desc **via) noexcept {
    *via = nullptr;
    // The position of `f` in d.fields selects its entry in d.refs, so `f` must be the
    // description's own element. A copy of the field yields null here.
    if (&f < d.fields || &f >= d.fields + d.n_fields)
        return nullptr;
    const vlox::field_ref ref = d.refs[&f - d.fields];
    if (ref.at == vlox::no_field)
        return nullptr;
    if (ref.in == vlox::no_field)
        return &d.fields[ref.at];
    const vlox::field_desc &object = d.fields[ref.in];
    // A member object without a key leaves `*via` null, so callers treat the field found in it
    // like one of the record's own.
    if (!object.key.empty())
        *via = &object;
    return &object.sub->fields[ref.at];
}

namespace {

// The field that the rule `r` of a field of `d` refers to.
const vlox::field_desc *referred_by(const vlox::record_desc &d, const vlox::field_rule &r,
                                    const vlox::field_desc **via) {
    *via = nullptr;
    // The rule is found by its address, not its content: a copy of a rule, or no_rule, matches no
    // field. If several fields share one rule object, the first of them decides the reference.
    for (uint32_t i = 0; i < d.n_fields; i++) {
        if (d.fields[i].rule == &r)
            return referred_field(d, d.fields[i], via);
    }
    return nullptr;
}

} // namespace

// The key is empty when the rule refers to no field, and also when the tested field lies in a
// member object with a key. counted_path, by contrast, puts that object's key in front.
std::string_view condition_key(const vlox::record_desc &d, const vlox::field_rule &r) noexcept {
    const vlox::field_desc *via = nullptr;
    const vlox::field_desc *tested = referred_by(d, r, &via);
    return tested && !via ? tested->key : std::string_view();
}

void condition_words(const vlox::record_desc &d, const vlox::field_rule &r, char *buf,
                     size_t size) noexcept {
    std::string_view key = condition_key(d, r);
    int key_len = static_cast<int>(key.size());
    // The key is a view that need not end in a NUL, so its length is passed as the precision. A
    // text longer than `buf` is cut to fit.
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
    // A text without digits, "" or "-", skips this loop and gives 0 with `plain` false.
    for (; i < len; i++) {
        // In unsigned arithmetic a character below '0' wraps to a huge value, so the one test d >
        // 9 catches characters on both sides of the digits.
        unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        // The range is tested before multiplying, so the magnitude cannot overflow. For a positive
        // text at 922337203685477580, a next digit 7 gives (limit - 7) / 10 = 922337203685477580
        // and passes; 8 gives 922337203685477579 and saturates. A character that is no digit takes
        // the same exit, so "1.5" gives INT64_MAX.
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
    // The magnitude 2^63 does not fit in int64_t, so the smallest value is returned as a constant
    // instead of being negated.
    if (negative)
        return magnitude == limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

// Compares without floating point, so no digit is rounded away. Text and value are each reduced to
// significant digits and a power of ten: "1200" and 1200 both become the digits 12 and the power
// 2.
bool number_is(const char *text, size_t len, int64_t value) noexcept {
    // The number as sign, digits (those of the integer part, then of the
    // fraction) and a power of ten.
    size_t i = 0;
    bool negative = i < len && text[i] == '-';
    if (negative)
        i++;
    const size_t int_at = i;
    while (i < len && text[i] >= '0' && text[i] <= '9')
        i++;
    const size_t int_end = i;
    // Without a '.', both ends stay equal and the fraction counts as zero digits long.
    size_t frac_at = i, frac_end = i;
    if (i < len && text[i] == '.') {
        frac_at = ++i;
        while (i < len && text[i] >= '0' && text[i] <= '9')
            i++;
        frac_end = i;
    }
    // The exponent, saturated far beyond any that an integer of 64 bits
    // could need.
    long exponent = 0;
    if (i < len && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        bool minus = i < len && text[i] == '-';
        if (i < len && (text[i] == '-' || text[i] == '+'))
            i++;
        // Once the exponent reaches 1000000 further digits are dropped, which keeps it below
        // 10000000, but `i` still moves on so that the end-of-text test below holds.
        for (; i < len && text[i] >= '0' && text[i] <= '9'; i++) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (minus)
            exponent = -exponent;
    }
    // Refuses trailing characters and a text without integer digits, such as ".5".
    if (i != len || int_at == int_end)
        return false;
    const size_t n_int = int_end - int_at;
    const size_t n_digits = n_int + (frac_end - frac_at);
    auto digit = [&](size_t k) { return k < n_int ? text[int_at + k] : text[frac_at + k - n_int]; };
    // The significant digits first..last, and the power of ten of the last.
    size_t first = 0;
    while (first < n_digits && digit(first) == '0')
        first++;
    // All digits are zero, so sign and exponent do not matter. This return must come before the
    // next loop, which has no lower bound and relies on a nonzero digit to stop it.
    if (first == n_digits)
        return value == 0;
    size_t last = n_digits;
    while (digit(last - 1) == '0')
        last--;
    // Each fraction digit lowers the power by one and each dropped trailing zero raises it by one.
    // For "1.50e2" that is 2 - 2 + 1 = 1: the digits 15 times ten, so 150.
    long power =
        exponent - static_cast<long>(frac_end - frac_at) + static_cast<long>(n_digits - last);
    // With a negative power the last nonzero digit stands behind the decimal point, so the number
    // is no integer. The text is nonzero by now, so the value 0 cannot match; ruling it out also
    // ensures that the loop counting `zeros` meets a nonzero digit.
    if (power < 0 || value == 0 || negative != (value < 0))
        return false;
    // The value's decimal digits, without its trailing zeros.
    uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // A 64-bit magnitude has at most 20 decimal digits.
    char digits[24];
    size_t n = 0;
    for (; magnitude > 0; magnitude /= 10)
        digits[n++] = static_cast<char>('0' + magnitude % 10); // least significant first
    size_t zeros = 0;
    while (digits[zeros] == '0')
        zeros++;
    if (static_cast<long>(zeros) != power || n - zeros != last - first)
        return false;
    // The text is read from its most significant digit on, while `digits` is stored the other way
    // round, hence the index from the end.
    for (size_t k = 0; k < last - first; k++) {
        if (digit(first + k) != digits[n - 1 - k])
            return false;
    }
    return true;
}

namespace {

// A rule is found by the address of its payload description and the offset of its field. The
// offset must be that of a field that field_at_offset can return, or the rule has no effect.
constexpr code_rule code_rules[] = {
    {&vlox::music::baidu_play_cb_desc, vlox::music::res_code<baidu_play_cb>, 105, 0,
     "with usable 0"},
};

} // namespace

namespace {

// The field at the offset `off` of the record that `d` describes, other
// than a record: one of its own, or of the fields of its record fields.
const vlox::field_desc *field_at_offset(const vlox::record_desc &d, uint32_t off) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &f = d.fields[i];
        // A field sent as other_key is passed over even when its offset matches, so the rule is
        // tied to a different field at that offset.
        if (f.kind != vlox::field_kind::record && f.sent != vlox::sent_as::other_key &&
            f.offset == off)
            return &f;
    }
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const vlox::field_desc &r = d.fields[i];
        // The offsets are unsigned, so `off < r.offset` has to be tested before the subtraction. A
        // record at offset 8 of size 16 covers 8 to 23; for 12 the search goes on inside it at
        // offset 4.
        if (r.kind != vlox::field_kind::record || off < r.offset || off - r.offset >= r.sub->size)
            continue;
        if (const vlox::field_desc *f = field_at_offset(*r.sub, off - r.offset))
            return f;
    }
    return nullptr;
}

} // namespace

const code_rule *code_rule_of(const row &r, const vlox::field_desc &f) noexcept {
    for (const code_rule &c : code_rules) {
        // The field is compared by address, so `f` must come from the description itself, not from
        // a copy.
        if (r.desc == c.payload && field_at_offset(*c.payload, c.offset) == &f)
            return &c;
    }
    return nullptr;
}

void print_json_string(std::FILE *out, const char *s, size_t len) noexcept {
    std::fputc('"', out);
    for (size_t i = 0; i < len; i++) {
        // As a signed char, a byte above 0x7F would be negative and land in the control character
        // branch. Here such bytes go out unchanged, whereas text_buf::add_json_string checks them
        // as UTF-8.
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

bool text_buf::reserve(size_t more) noexcept {
    // A failure is permanent, and clear() does not reset it. Later additions are dropped too, even
    // ones that would fit, so the text does not go on after a gap.
    if (failed_)
        return false;
    // The strict comparison keeps one byte for the closing NUL. With a capacity of 256 and 250
    // bytes used, 5 more fit, while 6 more double the capacity.
    if (cap_ - len_ > more)
        return true;
    size_t cap = cap_ ? cap_ : 256;
    while (cap - len_ <= more) {
        if (cap > SIZE_MAX / 2) {
            failed_ = true;
            return false;
        }
        cap *= 2;
    }
    // The result goes to its own pointer because a failed realloc leaves the old block allocated;
    // data_ must keep it for readers and the destructor.
    auto *grown = static_cast<char *>(std::realloc(data_, cap));
    if (!grown) {
        failed_ = true;
        return false;
    }
    data_ = grown;
    cap_ = cap;
    return true;
}

// `s` must not point into this buffer, since reserve may move the block before the copy.
void text_buf::add(const char *s, size_t n) noexcept {
    if (n == 0 || !reserve(n)) // an empty view may have no data
        return;
    std::memcpy(data_ + len_, s, n);
    len_ += n;
    data_[len_] = '\0';
}

void text_buf::addf(const char *fmt, ...) noexcept {
    char small[256];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    // The count from vsnprintf excludes the NUL: 255 characters fit in `small`, while 256 were cut
    // and have to be formatted again.
    if (static_cast<size_t>(n) < sizeof small) {
        add(small, static_cast<size_t>(n));
        return;
    }
    if (!reserve(static_cast<size_t>(n)))
        return;
    // The first vsnprintf has used up the argument list, so it is started anew. reserve has left
    // room for the n + 1 bytes written here.
    va_start(ap, fmt);
    std::vsnprintf(data_ + len_, static_cast<size_t>(n) + 1, fmt, ap);
    va_end(ap);
    len_ += static_cast<size_t>(n);
}

namespace {

// The length of the UTF-8 sequence at `s` (of `n` bytes), 0 when it is
// none (a stray byte, an overlong form, a surrogate, beyond U+10FFFF).
size_t utf8_length(const unsigned char *s, size_t n) {
    // Needs at least one byte at `s`. ASCII gives 0 as well, so the caller handles bytes below
    // 0x80 first.
    unsigned char c = s[0];
    size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                 : c >= 0xE0 && c <= 0xEF ? 3
                 : c >= 0xF0 && c <= 0xF4 ? 4
                                          : 0;
    if (len == 0 || len > n)
        return 0;
    for (size_t k = 1; k < len; k++) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
    }
    // These lead bytes allow a narrower range for the second byte: after 0xE0 and 0xF0 lower
    // values would be overlong, after 0xED higher ones are surrogates, and after 0xF4 they exceed
    // U+10FFFF.
    if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] > 0x9F) || (c == 0xF0 && s[1] < 0x90) ||
        (c == 0xF4 && s[1] > 0x8F))
        return 0;
    return len;
}

} // namespace

void text_buf::add_json_string(const char *s, size_t n) noexcept {
    add_char('"');
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    for (size_t i = 0; i < n;) {
        unsigned char c = u[i];
        if (c == '"' || c == '\\') {
            add_char('\\');
            add_char(static_cast<char>(c));
            i++;
        } else if (c < 0x20) {
            addf("\\u%04x", c);
            i++;
        } else if (c < 0x80) {
            add_char(static_cast<char>(c));
            i++;
        } else if (size_t len = utf8_length(u + i, n - i)) {
            add(s + i, len);
            i += len;
        } else {
            // Only one byte is consumed, so the next one is judged afresh. The bytes E2 82 41 give
            // two replacement characters and then "A".
            add("\\ufffd");
            i++;
        }
    }
    add_char('"');
}

void text_buf::add_key(const char *s, size_t n) noexcept {
    for (size_t i = 0; i < n; i++) {
        auto c = static_cast<unsigned char>(s[i]);
        // A line break in a key would otherwise split a text finding over two lines. Quotes and
        // bytes from 0x80 on are kept as they are.
        add_char(c < 0x20 ? '?' : static_cast<char>(c));
    }
}

const char *finding_kind_name(finding_kind kind) noexcept {
    // In the order of finding_kind.
    static const char *const names[] = {
        "not_json",   "empty_input", "unknown_type", "nul_byte", "root", "other_kind", "missing",
        "empty_list", "element",     "number",       "text",     "key",  "duplicate",  "placement",
        "condition",  "alternative", "count",        "reported", "rule", "unread"};
    // The fallback catches only values past the end of the table. An enumerator added in the
    // middle needs its name at the same position, or the later kinds get wrong names.
    auto i = static_cast<size_t>(kind);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

void finding_list::add(finding_kind kind, std::string_view path, std::string_view message,
                       const char *sent, size_t sent_len, std::string_view record) noexcept {
    if (n_ == cap_) {
        size_t cap = cap_ ? cap_ * 2 : 16;
        auto *grown = static_cast<item *>(std::realloc(items_, cap * sizeof *items_));
        // This finding is lost but the earlier ones remain, and failed_ stays set so that the
        // caller can tell the list is incomplete.
        if (!grown) {
            failed_ = true;
            return;
        }
        items_ = grown;
        cap_ = cap;
    }
    item &it = items_[n_++];
    it.kind = kind;
    // Texts are kept as offsets, because texts_ may move its block as it grows. The lengths are
    // taken from its size before and after, so a text that could not be added gets length 0 rather
    // than reaching past the end.
    it.path = texts_.size();
    texts_.add(path);
    it.path_len = texts_.size() - it.path;
    it.message = texts_.size();
    texts_.add(message);
    it.message_len = texts_.size() - it.message;
    // Kept apart from the length so that an empty value that was sent differs from nothing sent.
    it.has_sent = sent != nullptr;
    it.sent = texts_.size();
    if (sent)
        texts_.add(sent, sent_len);
    it.sent_len = texts_.size() - it.sent;
    it.record = texts_.size();
    texts_.add(record);
    it.record_len = texts_.size() - it.record;
}

void write_findings(std::FILE *out, const finding_list &list, const char *file,
                    output_format format) noexcept {
    text_buf line;
    for (size_t i = 0; i < list.size(); i++) {
        const finding_list::item &it = list.at(i);
        std::string_view path = list.text(it.path, it.path_len);
        std::string_view message = list.text(it.message, it.message_len);
        // The buffer is reused: clearing resets the length but keeps the allocation for the next
        // finding.
        line.clear();
        if (format == output_format::text) {
            if (file) {
                line.add(file);
                line.add(": ");
            }
            // Only the text form names the root; the JSON form writes the empty path as "".
            if (path.empty())
                line.add("(root)");
            else
                line.add(path);
            line.add(": ");
            line.add(message);
        } else {
            line.add("{\"file\": ");
            if (file)
                line.add_json_string(file, std::strlen(file));
            else
                line.add("null");
            line.add(", \"path\": ");
            line.add_json_string(path.data(), path.size());
            line.addf(", \"kind\": \"%s\", \"sent\": ", finding_kind_name(it.kind));
            std::string_view sent = list.text(it.sent, it.sent_len);
            // The value is quoted as it was written, so a sent number 105 appears as the string
            // "105", and null stands for nothing sent.
            if (it.has_sent)
                line.add_json_string(sent.data(), sent.size());
            else
                line.add("null");
            std::string_view record = list.text(it.record, it.record_len);
            line.add(", \"record\": ");
            line.add_json_string(record.data(), record.size());
            // The result belongs to the whole message and is repeated on each line, so that every
            // JSON object can be read on its own.
            line.addf(", \"result\": %d, \"message\": ", static_cast<int>(list.result));
            line.add_json_string(message.data(), message.size());
            line.add_char('}');
        }
        line.add_char('\n');
        std::fwrite(line.data(), 1, line.size(), out);
    }
}

} // namespace vlox_tool
