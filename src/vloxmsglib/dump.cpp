// The dump writer and the generic walker over dump line descriptions.
#include "dump.h"

#include <cstring>

namespace vlox {

namespace {

// The buffer's bytes to the stream, whose lock the writer holds.
void write_locked(FILE *out, const char *p, size_t n) {
#if defined(__GLIBC__)
    fwrite_unlocked(p, 1, n, out);
#else
    std::fwrite(p, 1, n, out);
#endif
}

} // namespace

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
    return s ? std::string_view(s) : std::string_view("(null)");
}

constexpr char tab_run[] = "\t\t\t\t\t\t\t\t";
constexpr unsigned tab_run_len = sizeof tab_run - 1;

} // namespace

template <size_t N>
void basic_writer<N>::put_text(const char *s) noexcept {
    put(shown(s));
}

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

// Both line writers store the tabs as one run of tab_run_len bytes and
// keep the part after `tabs`, so their room is counted for the whole run.

template <size_t N>
void basic_writer<N>::line(unsigned tabs, std::string_view label, std::string_view value) noexcept {
    size_t need = tab_run_len + label.size() + value.size() + 2;
    if (tabs <= tab_run_len && room(need)) {
        char *p = buf_ + len_;
        std::memcpy(p, tab_run, tab_run_len);
        p = copy_short(p + tabs, label.data(), label.size());
        *p++ = ' ';
        p = copy_short(p, value.data(), value.size());
        *p++ = '\n';
        len_ = static_cast<size_t>(p - buf_);
        return;
    }
    put_tabs(tabs);
    put(label);
    put(" ");
    put(value);
    put("\n");
}

template <size_t N>
void basic_writer<N>::index_line(unsigned tabs, std::string_view head, int64_t index,
                                 std::string_view tail) noexcept {
    char text[24];
    char *end = text + sizeof text;
    char *digits = format_int64(end, index);
    std::string_view number(digits, static_cast<size_t>(end - digits));
    size_t need = tab_run_len + head.size() + number.size() + tail.size() + 1;
    if (tabs <= tab_run_len && room(need)) {
        char *p = buf_ + len_;
        std::memcpy(p, tab_run, tab_run_len);
        p = copy_short(p + tabs, head.data(), head.size());
        p = copy_short(p, number.data(), number.size());
        p = copy_short(p, tail.data(), tail.size());
        *p++ = '\n';
        len_ = static_cast<size_t>(p - buf_);
        return;
    }
    put_tabs(tabs);
    put(head);
    put(number);
    put(tail);
    put("\n");
}

namespace {

void write_int_line(dump_writer &w, unsigned tabs, std::string_view label, int32_t v) {
    char text[24];
    char *end = text + sizeof text;
    char *p = format_int64(end, v);
    w.line(tabs, label, std::string_view(p, static_cast<size_t>(end - p)));
}

// The text, number text and integer fields of a description under their
// keys, fields read from member objects in place.
void write_fields(dump_writer &w, const void *rec, const record_desc &d, unsigned tabs) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        switch (f.kind) {
        case field_kind::text:
        case field_kind::number_text:
            w.line(tabs, f.key, shown(field_at<char *>(rec, f.offset)));
            break;
        case field_kind::integer:
            write_int_line(w, tabs, f.key, field_at<int32_t>(rec, f.offset));
            break;
        case field_kind::record:
            write_fields(w, static_cast<const char *>(rec) + f.offset, *f.sub, tabs);
            break;
        case field_kind::self_text:
        case field_kind::array:
            break;
        }
    }
}

} // namespace

void write_lines(dump_writer &w, const void *rec, const dump_line *lines, uint32_t n,
                 unsigned tabs) noexcept {
    for (uint32_t i = 0; i < n; i++) {
        const dump_line &l = lines[i];
        switch (l.kind) {
        case line_kind::text:
            w.line(tabs, l.label, shown(field_at<char *>(rec, l.offset)));
            break;
        case line_kind::integer:
            write_int_line(w, tabs, l.label, field_at<int32_t>(rec, l.offset));
            break;
        case line_kind::sub:
            write_lines(w, static_cast<const char *>(rec) + l.offset, l.lines, l.n_lines, tabs);
            break;
        case line_kind::fields:
            write_fields(w, rec, *l.desc, tabs);
            break;
        case line_kind::array: {
            const char *e = static_cast<const char *>(block_at(rec, l.offset));
            if (!e)
                break;
            int32_t count = field_at<int32_t>(rec, l.count_off);
            for (int32_t j = 0; j < count; j++, e += l.elem_size) {
                w.index_line(tabs, l.label, j, l.suffix);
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

void write_frame_close(dump_writer &w, dump_frame frame) noexcept {
    if (frame == dump_frame::banner)
        w.put("===== end =====\n");
}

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

template class basic_writer<1024>;
template class basic_writer<256>;

void dump_record(const char *name, dump_frame frame, const void *rec, const dump_line *lines,
                 uint32_t n) noexcept {
    dump_writer w(stdout);
    write_frame_open(w, frame, name);
    write_lines(w, rec, lines, n);
    write_frame_close(w, frame);
}

} // namespace vlox
