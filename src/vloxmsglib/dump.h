// Dumps and reports on standard output: the writer, which writes each dump
// and each report whole, and the dump lines of a record with their writer
// (dump.cpp).
//
// A dump line is known when the library is built: its label (with the
// blank after it, or an array's index line head and tail) stands in the
// line itself, zero-padded to a fixed size, so that writing a line copies
// fixed-size runs of bytes and checks the buffer's room once. The lines of
// a record that shows its fields as it reads them, each under its own key,
// are made from its description, also when the library is built.
#ifndef VLOXMSG_DUMP_H
#define VLOXMSG_DUMP_H

#include "bytes.h"
#include "records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vlox {

enum class line_kind : uint8_t {
    text,    // "label value" with a text (null prints as (null))
    integer, // "label value" with an int32_t
    sub,     // the lines of an embedded record (or of the record itself, at 0)
    array,   // one index line and the element's lines per element
};

// The longest label, with its blank, that a line holds in itself (and an
// index line's head); the longest index line tail.
constexpr size_t inline_label = 24;
constexpr size_t inline_tail = 8;

struct dump_line {
    line_kind kind;
    uint8_t tabs;           // array: extra tabs before every element line
    uint8_t label_len;      // text, integer: the label and its blank; array: the head
    uint8_t tail_len;       // array: the index line's tail after the number
    uint32_t offset;        // field, embedded record or array pointer
    uint32_t count_off;     // array: count field
    uint32_t elem_size;     // array: size of one element record
    const dump_line *lines; // sub, array: the lines of the record
    uint32_t n_lines;
    // The label, when it is longer than inline_label (its blank follows it
    // when it is written); null otherwise.
    const char *long_label;
    char label[inline_label]; // the label and its blank (or the head), zero-padded
    char tail[inline_tail];   // array: the tail, zero-padded
};

// Never defined: a line builder calls it, in a constant expression, when it
// is handed the lines or the description of another record, or a label or
// tail it cannot hold, which makes that mistake a compile-time error.
dump_line lines_of_another_record();

// A line of `kind` whose label is `label` with a blank after it (`blank`),
// or an index line head.
constexpr dump_line labelled(line_kind kind, std::string_view label, bool blank) {
    dump_line l{};
    l.kind = kind;
    const size_t n = label.size() + (blank ? 1 : 0);
    if (n > 255)
        return lines_of_another_record();
    l.label_len = static_cast<uint8_t>(n);
    if (n <= inline_label) {
        for (size_t i = 0; i < label.size(); i++)
            l.label[i] = label[i];
        if (blank)
            l.label[label.size()] = ' ';
    } else {
        l.long_label = label.data();
    }
    return l;
}

template <class T>
constexpr dump_line text_line(std::string_view label, size_t off, char *T::*) {
    dump_line l = labelled(line_kind::text, label, true);
    l.offset = static_cast<uint32_t>(off);
    return l;
}
template <class T>
constexpr dump_line integer_line(std::string_view label, size_t off, int32_t T::*) {
    dump_line l = labelled(line_kind::integer, label, true);
    l.offset = static_cast<uint32_t>(off);
    return l;
}
// A run of lines, written the same whether it is walked as given or with a
// lone line of an embedded record at offset 0 taken as that record's own
// lines, which spares the dump a level of nesting for each record.
struct line_run {
    const dump_line *lines;
    uint32_t n;
};
constexpr line_run flat_run(const dump_line *lines, size_t n) {
    while (n == 1 && lines[0].kind == line_kind::sub && lines[0].offset == 0) {
        n = lines[0].n_lines;
        lines = lines[0].lines;
    }
    return line_run{lines, static_cast<uint32_t>(n)};
}

constexpr dump_line sub_lines(size_t off, const dump_line *lines, size_t n) {
    dump_line l{};
    l.kind = line_kind::sub;
    l.offset = static_cast<uint32_t>(off);
    const line_run run = flat_run(lines, n);
    l.lines = run.lines;
    l.n_lines = run.n;
    return l;
}
template <size_t N>
constexpr dump_line sub_lines(size_t off, const dump_line (&lines)[N]) {
    return sub_lines(off, lines, N);
}
template <class T, class E, size_t N>
constexpr dump_line array_lines(std::string_view head, std::string_view tail, uint8_t tabs,
                                size_t count_off, size_t off, int32_t T::*, E *T::*,
                                const dump_line (&lines)[N]) {
    if (head.size() > inline_label || tail.size() > inline_tail)
        return lines_of_another_record();
    dump_line l = labelled(line_kind::array, head, false);
    for (size_t i = 0; i < tail.size(); i++)
        l.tail[i] = tail[i];
    l.tail_len = static_cast<uint8_t>(tail.size());
    l.tabs = tabs;
    l.offset = static_cast<uint32_t>(off);
    l.count_off = static_cast<uint32_t>(count_off);
    l.elem_size = static_cast<uint32_t>(sizeof(E));
    const line_run run = flat_run(lines, N);
    l.lines = run.lines;
    l.n_lines = run.n;
    return l;
}

// The text, number text and integer fields of a description, recursively
// through its embedded records: how many lines show them, and the lines,
// each under the field's key, in the description's order.
constexpr size_t field_lines_count(const record_desc &d) {
    size_t n = 0;
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.kind == field_kind::text || f.kind == field_kind::number_text ||
            f.kind == field_kind::integer)
            n++;
        else if (f.kind == field_kind::record)
            n += field_lines_count(*f.sub);
    }
    return n;
}
constexpr void add_field_lines(dump_line *out, size_t &k, const record_desc &d, uint32_t base) {
    for (uint32_t i = 0; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        if (f.kind == field_kind::text || f.kind == field_kind::number_text) {
            out[k] = labelled(line_kind::text, f.key, true);
            out[k++].offset = base + f.offset;
        } else if (f.kind == field_kind::integer) {
            out[k] = labelled(line_kind::integer, f.key, true);
            out[k++].offset = base + f.offset;
        } else if (f.kind == field_kind::record) {
            add_field_lines(out, k, *f.sub, base + f.offset);
        }
    }
}
template <size_t N>
constexpr std::array<dump_line, N> field_lines_of(const record_desc &d) {
    std::array<dump_line, N> out{};
    size_t k = 0;
    add_field_lines(out.data(), k, d, 0);
    return out;
}
// The lines of the description D, made when the library is built.
template <const record_desc &D>
inline constexpr auto field_lines = field_lines_of<field_lines_count(D)>(D);

// The lines of a record whose dump shows its fields as it reads them, each
// under its own key: the fields of D, a description of T.
template <class T, const record_desc &D>
constexpr dump_line fields_line() {
    return D.size == sizeof(T) ? sub_lines(0, field_lines<D>.data(), field_lines<D>.size())
                               : lines_of_another_record();
}

// Dump line builders: a "label value" line whose label is the member's name,
// or a label of its own.
#define VLOX_LINE_TEXT(T, m) ::vlox::text_line<T>(#m, offsetof(T, m), &T::m)
#define VLOX_LINE_TEXT_AS(T, m, label) ::vlox::text_line<T>(label, offsetof(T, m), &T::m)
#define VLOX_LINE_INT(T, m) ::vlox::integer_line<T>(#m, offsetof(T, m), &T::m)
#define VLOX_LINE_INT_AS(T, m, label) ::vlox::integer_line<T>(label, offsetof(T, m), &T::m)
#define VLOX_LINE_SUB(T, m, lines) ::vlox::sub_lines(offsetof(T, m), lines)
// The fields of T (desc_of<T>, or the description `d` of T) under their keys.
#define VLOX_LINE_FIELDS(T) ::vlox::fields_line<T, ::vlox::desc_of<T>::value>()
#define VLOX_LINE_FIELDS_OF(T, d) ::vlox::fields_line<T, d>()
// Per element: head, the 0-based index, tail, a newline; then the element's
// lines, indented by `tabs` more tabs than the index line. Elements are
// walked only when the block pointer is not null.
#define VLOX_LINE_ARRAY(T, count, m, head, tail, tabs, lines)                                      \
    ::vlox::array_lines<T>(head, tail, tabs, offsetof(T, count), offsetof(T, m), &T::count, &T::m, \
                           lines)

// Writes a dump or a report to a stream through a fixed buffer of `N`
// bytes, holding the stream's lock from the first byte to the last: each
// dump and each report stays whole among every other stdio output of the
// process, and one that fits the buffer is one write.
template <size_t N>
class basic_writer {
  public:
    explicit basic_writer(FILE *out) noexcept : out_(out) { flockfile(out_); }
    basic_writer(const basic_writer &) = delete;
    basic_writer &operator=(const basic_writer &) = delete;
    ~basic_writer() {
        flush();
        funlockfile(out_);
    }

    void put(std::string_view s) noexcept {
        if (s.size() <= sizeof buf_ - len_)
            len_ = static_cast<size_t>(copy_short(buf_ + len_, s.data(), s.size()) - buf_);
        else
            put_slow(s);
    }
    void put_text(const char *s) noexcept; // null prints as (null)
    void put_int(int64_t v) noexcept;
    void put_tabs(unsigned tabs) noexcept;
    // "[func][line]": the head of a report.
    void report_head(const char *func, int line) noexcept;
    void flush() noexcept;

    // The line `l` of a record after `tabs` tabs: a text of the record
    // (allocated in whole words with zero bytes after its NUL, text_block;
    // null prints as (null)), an integer, or an array's index line.
    void text_line(unsigned tabs, const dump_line &l, const char *text) noexcept;
    void int_line(unsigned tabs, const dump_line &l, int32_t value) noexcept;
    void index_line(unsigned tabs, const dump_line &l, int32_t index) noexcept;

  private:
    // Room for `n` more bytes in the buffer, after a flush when needed;
    // false when `n` exceeds the buffer.
    bool room(size_t n) noexcept {
        if (n <= sizeof buf_ - len_)
            return true;
        flush();
        return n <= sizeof buf_;
    }
    // The tabs and the label of the line `l`, written for a fixed-size copy
    // of its value; null when the line's fixed part does not fit the
    // buffer's room even after a flush, and is written the slow way.
    __attribute__((always_inline)) char *head(unsigned tabs, const dump_line &l,
                                              size_t value_room) noexcept {
        // The run of tabs and the label are stored whole, so their room
        // counts whole too; then the value's fixed-size copy and the newline.
        const size_t need = max_inline_tabs + inline_label + value_room + 1;
        static_assert(max_inline_tabs + inline_label + 16 + inline_tail + 1 <= N,
                      "a line's fixed part fits the buffer");
        if (tabs > max_inline_tabs || l.label_len > inline_label)
            return nullptr;
        if (need > sizeof buf_ - len_)
            flush();
        char *p = buf_ + len_;
        std::memcpy(p, "\t\t\t\t\t\t\t\t", max_inline_tabs);
        p += tabs;
        std::memcpy(p, l.label, inline_label);
        return p + l.label_len;
    }
    void put_label(unsigned tabs, const dump_line &l) noexcept;
    // Tabs that a line writes with one store of this many.
    static constexpr size_t max_inline_tabs = 8;
    void put_slow(std::string_view s) noexcept;
    FILE *out_;
    size_t len_ = 0;
    char buf_[N];
};

// The writer of dumps (and of the parse error's report, which carries the
// parser's error text of up to 1 KB).
using dump_writer = basic_writer<1024>;
// The writer of the failure and warning reports, which are short: they may
// be made deep inside a parse, where the stack has its least room.
using report_writer = basic_writer<256>;
extern template class basic_writer<1024>;
extern template class basic_writer<256>;

// A report line on standard output, written whole: "[func]" then `tail`
// and a newline.
void report(const char *func, std::string_view tail) noexcept;
// "[func][line]" then `tail` and a newline.
void report_at(const char *func, int line, std::string_view tail) noexcept;

// Frame lines of a dump.
enum class dump_frame {
    banner,     // "===== NAME =====" ... "===== end ====="
    dump_start, // "========= dump start =========" and no closing line
    none,
};

// Writes the lines of a record to the writer.
void write_lines(dump_writer &w, const void *rec, const dump_line *lines, uint32_t n,
                 unsigned tabs = 0) noexcept;

template <size_t N>
inline void write_lines(dump_writer &w, const void *rec, const dump_line (&lines)[N]) noexcept {
    write_lines(w, rec, lines, static_cast<uint32_t>(N));
}

// The frame's opening line (the banner carries `name`) and its closing line,
// for a dump that writes its own lines between them.
void write_frame_open(dump_writer &w, dump_frame frame, const char *name) noexcept;
void write_frame_close(dump_writer &w, dump_frame frame) noexcept;

} // namespace vlox

#endif
