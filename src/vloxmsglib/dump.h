// Dumps and reports on standard output: the dump writer, which writes each
// dump and each report whole, and the dump lines of a record with their
// generic writer (dump.cpp).
#ifndef VLOXMSG_DUMP_H
#define VLOXMSG_DUMP_H

#include "bytes.h"
#include "records.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace vlox {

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
    // One "label value" line after `tabs` tabs, with one capacity check.
    void line(unsigned tabs, std::string_view label, std::string_view value) noexcept;
    // An array's index line: `head`, the decimal `index`, `tail`, a newline,
    // after `tabs` tabs.
    void index_line(unsigned tabs, std::string_view head, int64_t index,
                    std::string_view tail) noexcept;
    // "[func][line]": the head of a report.
    void report_head(const char *func, int line) noexcept;
    void flush() noexcept;

  private:
    // Room for `n` more bytes in the buffer, after a flush when needed;
    // false when `n` exceeds the buffer.
    bool room(size_t n) noexcept {
        if (n <= sizeof buf_ - len_)
            return true;
        flush();
        return n <= sizeof buf_;
    }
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

enum class line_kind : uint8_t {
    text,    // "label value" with a text (null prints as (null))
    integer, // "label value" with an int32_t
    sub,     // the lines of an embedded record
    array,   // one index line and the element's lines per element
    fields,  // every text, number text and integer field of a description,
             // each under its JSON key, in the description's order; fields
             // read from object members in place, arrays left out (their
             // elements need index lines of their own)
};

struct dump_line {
    line_kind kind;
    std::string_view label;  // text, integer: the label; array: index line head
    std::string_view suffix; // array: index line tail after the number
    uint8_t tabs;            // array: extra tabs before every element line
    uint32_t offset;         // field, embedded record or array pointer
    uint32_t count_off;      // array: count field
    uint32_t elem_size;      // array: size of one element record
    const dump_line *lines;  // sub, array: the lines of the record
    uint32_t n_lines;
    const record_desc *desc = nullptr; // fields: the description
};

// Never defined: like description_of_another_record, for dump lines.
dump_line lines_of_another_record();

template <class T>
constexpr dump_line text_line(std::string_view label, size_t off, char *T::*) {
    return dump_line{line_kind::text, label, {}, 0, static_cast<uint32_t>(off), 0, 0, nullptr, 0};
}
template <class T>
constexpr dump_line integer_line(std::string_view label, size_t off, int32_t T::*) {
    return dump_line{
        line_kind::integer, label, {}, 0, static_cast<uint32_t>(off), 0, 0, nullptr, 0};
}
template <size_t N>
constexpr dump_line sub_lines(size_t off, const dump_line (&lines)[N]) {
    return dump_line{line_kind::sub,          {}, {}, 0, static_cast<uint32_t>(off), 0, 0, lines,
                     static_cast<uint32_t>(N)};
}
template <class T, class E, size_t N>
constexpr dump_line array_lines(std::string_view head, std::string_view tail, uint8_t tabs,
                                size_t count_off, size_t off, int32_t T::*, E *T::*,
                                const dump_line (&lines)[N]) {
    return dump_line{line_kind::array,
                     head,
                     tail,
                     tabs,
                     static_cast<uint32_t>(off),
                     static_cast<uint32_t>(count_off),
                     static_cast<uint32_t>(sizeof(E)),
                     lines,
                     static_cast<uint32_t>(N)};
}

// The lines of a record whose dump shows its fields as it reads them, each
// under its own key.
template <class T>
constexpr dump_line fields_line(const record_desc &d) {
    return d.size == sizeof(T) ? dump_line{line_kind::fields, {}, {}, 0, 0, 0, 0, nullptr, 0, &d}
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
#define VLOX_LINE_FIELDS(T) ::vlox::fields_line<T>(::vlox::desc_of<T>::value)
#define VLOX_LINE_FIELDS_OF(T, d) ::vlox::fields_line<T>(d)
// Per element: head, the 0-based index, tail, a newline; then the element's
// lines, indented by `tabs` more tabs than the index line. Elements are
// walked only when the block pointer is not null.
#define VLOX_LINE_ARRAY(T, count, m, head, tail, tabs, lines)                                      \
    ::vlox::array_lines<T>(head, tail, tabs, offsetof(T, count), offsetof(T, m), &T::count, &T::m, \
                           lines)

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

// A whole dump to standard output: the frame's opening line (the banner
// carries `name`), the lines, the frame's closing line, in one write.
void dump_record(const char *name, dump_frame frame, const void *rec, const dump_line *lines,
                 uint32_t n) noexcept;

template <size_t N>
inline void dump_record(const char *name, dump_frame frame, const void *rec,
                        const dump_line (&lines)[N]) noexcept {
    dump_record(name, frame, rec, lines, static_cast<uint32_t>(N));
}

} // namespace vlox

#endif
