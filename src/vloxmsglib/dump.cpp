// The dump writer and the generic walker over dump line descriptions.
#include "dump.h"

#include <cstring>

namespace vlox {

namespace {

// The buffer's bytes to the stream, whose lock the writer holds.
void write_locked(FILE *out, const char *p, size_t n) {
#if defined(__GLIBC__)
    // The unlocked call is enough because the writer's constructor took the stream's lock with
    // flockfile.
    fwrite_unlocked(p, 1, n, out);
#else
    // This call takes the stream's lock again, which its owner may do: stdio locks are recursive.
    std::fwrite(p, 1, n, out);
#endif
}

} // namespace

// Reached from put when `s` exceeds the room left. room() flushes first, so a text larger than the
// whole buffer can go straight to the stream and still follow the bytes put before it.
template <size_t N>
void basic_writer<N>::put_slow(std::string_view s) noexcept {
    if (room(s.size())) {
        std::memcpy(buf_ + len_, s.data(), s.size());
        len_ += s.size();
    } else {
        write_locked(out_, s.data(), s.size());
    }
}

namespace {

// A text as the dump shows it: a null text prints as (null).
std::string_view shown(const char *s) {
    // A string_view must not be built from a null pointer, so null is replaced before its length
    // is taken.
    return s ? std::string_view(s) : std::string_view("(null)");
}

constexpr char tab_run[] = "\t\t\t\t\t\t\t\t";
// Less one for the NUL, which must not be written as a tab.
constexpr unsigned tab_run_len = sizeof tab_run - 1;

} // namespace

template <size_t N>
void basic_writer<N>::put_text(const char *s) noexcept {
    put(shown(s));
}

// Takes any depth in runs of at most eight: 20 tabs go out as 8, 8 and 4.
template <size_t N>
void basic_writer<N>::put_tabs(unsigned tabs) noexcept {
    while (tabs > 0) {
        unsigned n = tabs < tab_run_len ? tabs : tab_run_len;
        put(std::string_view(tab_run, n));
        tabs -= n;
    }
}

template <size_t N>
void basic_writer<N>::put_int(int64_t v) noexcept {
    // format_int64 writes backwards from `end` and needs up to 20 bytes.
    char text[24];
    char *end = text + sizeof text;
    char *p = format_int64(end, v);
    put(std::string_view(p, static_cast<size_t>(end - p)));
}

template <size_t N>
void basic_writer<N>::flush() noexcept {
    if (len_ > 0)
        write_locked(out_, buf_, len_);
    len_ = 0;
}

// The slow way for a line that head() refuses. label_len counts the blank for a text or an
// integer, but a long label is stored without it, so the blank is taken off and put separately: a
// label of 30 characters has label_len 31, giving n = 30 and then " ".
template <size_t N>
void basic_writer<N>::put_label(unsigned tabs, const dump_line &l) noexcept {
    put_tabs(tabs);
    const bool blank = l.kind != line_kind::array;
    const size_t n = l.label_len - (blank ? 1u : 0u);
    put(std::string_view(l.long_label ? l.long_label : l.label, n));
    if (blank)
        put(" ");
}

namespace {

// (null), as a text of whole words.
alignas(text_word) constexpr char null_text[text_block(sizeof "(null)")] = "(null)";

} // namespace

template <size_t N>
void basic_writer<N>::text_line(unsigned tabs, const dump_line &l, const char *text) noexcept {
    const char *v = text ? text : null_text;
    char *p = head(tabs, l, sizeof(text_word));
    // head() stores nothing when it gives null, so the line starts afresh here, with put splitting
    // it over flushes as needed.
    if (!p) {
        put_label(tabs, l);
        put(v);
        put("\n");
        return;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The text goes a word at a time, up to the word that holds its NUL,
    // whose bytes from the NUL on the newline overwrites: no pass of its own
    // to find its length. A full buffer is written out on the way.
    char *const last = buf_ + sizeof buf_ - sizeof(text_word) - 1;
    for (;;) {
        // Past `last`, a whole word and the newline after it would no longer fit. Setting len_
        // first makes the flush include the label and the words already stored, which len_ does
        // not count yet.
        if (p > last) {
            len_ = static_cast<size_t>(p - buf_);
            flush();
            p = buf_;
        }
        text_word w;
        std::memcpy(&w, v, sizeof w);
        std::memcpy(p, &w, sizeof w);
        // With 8-byte words, a text of 6 characters has its NUL at index 6, so p moves on 6 and
        // the newline lands there. A text of 8 has no zero in its first word; the second word
        // flags index 0.
        if (const text_word z = zero_bytes(w)) {
            p += first_flagged(z);
            break;
        }
        p += sizeof w;
        v += sizeof w;
    }
#else
    const size_t n = std::strlen(v);
    if (n + 1 > static_cast<size_t>(buf_ + sizeof buf_ - p)) {
        // Counts the tabs and label that head() stored, so that put appends after them.
        len_ = static_cast<size_t>(p - buf_);
        put(std::string_view(v, n));
        put("\n");
        return;
    }
    p = copy_short(p, v, n);
#endif
    *p++ = '\n';
    len_ = static_cast<size_t>(p - buf_);
}

namespace {

// The decimal text of `v`, ending at the middle of `text`, so that a
// fixed-size copy of 16 bytes from its first character stays in `text`.
struct digits {
    char text[32];
    const char *first;
    size_t n;
    explicit digits(int32_t v) noexcept {
        // An int32_t takes at most 11 characters, so `first` lies between text + 5 and text + 15,
        // and 16 bytes from it end by text + 31.
        char *end = text + 16;
        first = format_int32(end, v);
        n = static_cast<size_t>(end - first);
    }
};

} // namespace

template <size_t N>
void basic_writer<N>::int_line(unsigned tabs, const dump_line &l, int32_t value) noexcept {
    const digits d(value);
    char *p = head(tabs, l, 16);
    if (!p) {
        put_label(tabs, l);
        put(std::string_view(d.first, d.n));
        put("\n");
        return;
    }
    // For -42, 16 bytes are copied but p moves on 3: the newline replaces the fourth, and len_
    // leaves out the rest.
    std::memcpy(p, d.first, 16);
    p += d.n;
    *p++ = '\n';
    len_ = static_cast<size_t>(p - buf_);
}

template <size_t N>
void basic_writer<N>::index_line(unsigned tabs, const dump_line &l, int32_t index) noexcept {
    const digits d(index);
    char *p = head(tabs, l, 16 + inline_tail);
    if (!p) {
        put_label(tabs, l);
        put(std::string_view(d.first, d.n));
        put(std::string_view(l.tail, l.tail_len));
        put("\n");
        return;
    }
    std::memcpy(p, d.first, 16);
    p += d.n;
    // Must follow the copy of the digits, whose 16 bytes run over the place of the tail.
    std::memcpy(p, l.tail, inline_tail);
    p += l.tail_len;
    *p++ = '\n';
    len_ = static_cast<size_t>(p - buf_);
}

// Walks the descriptions recursively; `rec` is the base that the offsets of `lines` count from, so
// it moves to the embedded record or the element at each level down.
void write_lines(dump_writer &w, const void *rec, const dump_line *lines, uint32_t n,
                 unsigned tabs) noexcept {
    for (uint32_t i = 0; i < n; i++) {
        const dump_line &l = lines[i];
        switch (l.kind) {
        case line_kind::text:
            w.text_line(tabs, l, field_at<char *>(rec, l.offset));
            break;
        case line_kind::integer:
            w.int_line(tabs, l, field_at<int32_t>(rec, l.offset));
            break;
        case line_kind::sub:
            // The depth stays the same: an embedded record's lines stand level with those of its
            // owner.
            write_lines(w, static_cast<const char *>(rec) + l.offset, l.lines, l.n_lines, tabs);
            break;
        case line_kind::array: {
            const char *e = static_cast<const char *>(block_at(rec, l.offset));
            // A null block writes nothing, whatever the count says; a count of zero or less also
            // writes no lines.
            if (!e)
                break;
            const int32_t count = field_at<int32_t>(rec, l.count_off);
            for (int32_t j = 0; j < count; j++, e += l.elem_size) {
                w.index_line(tabs, l, j);
                write_lines(w, e, l.lines, l.n_lines, tabs + l.tabs);
            }
            break;
        }
        }
    }
}

void write_frame_open(dump_writer &w, dump_frame frame, const char *name) noexcept {
    switch (frame) {
    case dump_frame::banner:
        w.put("===== ");
        w.put(name);
        w.put(" =====\n");
        break;
    case dump_frame::dump_start:
        w.put("========= dump start =========\n");
        break;
    case dump_frame::none:
        break;
    }
}

// Must be given the same frame as write_frame_open, since only the banner has a closing line.
void write_frame_close(dump_writer &w, dump_frame frame) noexcept {
    if (frame == dump_frame::banner)
        w.put("===== end =====\n");
}

// The pieces gather in the writer's buffer; its destructor writes them out and releases the
// stream's lock on return.
void report(const char *func, std::string_view tail) noexcept {
    report_writer w(stdout);
    w.put("[");
    w.put(func);
    w.put("]");
    w.put(tail);
    w.put("\n");
}

template <size_t N>
void basic_writer<N>::report_head(const char *func, int line) noexcept {
    put("[");
    put(func);
    put("][");
    put_int(line);
    put("]");
}

void report_at(const char *func, int line, std::string_view tail) noexcept {
    report_writer w(stdout);
    w.report_head(func, line);
    w.put(tail);
    w.put("\n");
}

// The members defined in this file exist only for the sizes instantiated here, matching the extern
// declarations in dump.h; a writer of another size needs its own line in both places.
template class basic_writer<1024>;
template class basic_writer<256>;

} // namespace vlox
