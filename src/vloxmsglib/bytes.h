// Small byte helpers of the library: short copies and comparisons without a
// call, and decimal digits.
#ifndef VLOXMSG_BYTES_H
#define VLOXMSG_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vlox {

// Copies the `n` bytes at `src` to `p` and gives the end of the copy. Most
// texts, keys and labels are short: up to 16 bytes they go as two
// fixed-size copies that overlap (which the compiler makes plain moves),
// where a call of memcpy would cost more than the copy.
inline char *copy_short(char *p, const char *src, size_t n) noexcept {
    if (n > 16) {
        std::memcpy(p, src, n);
    } else if (n >= 8) {
        std::memcpy(p, src, 8);
        std::memcpy(p + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(p, src, 4);
        std::memcpy(p + n - 4, src + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; i++)
            p[i] = src[i];
    }
    return p + n;
}

// Whether the `n` bytes at `a` and `b` are the same. Keys are short: up to
// 16 bytes they are compared as two fixed-size pieces that overlap (plain
// loads, where a call of memcmp would cost more than the comparison).
inline bool same_bytes(const char *a, const char *b, size_t n) noexcept {
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
        uint64_t x[2], y[2];
        std::memcpy(&x[0], a, 8);
        std::memcpy(&x[1], a + n - 8, 8);
        std::memcpy(&y[0], b, 8);
        std::memcpy(&y[1], b + n - 8, 8);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    if (n >= 4) {
        uint32_t x[2], y[2];
        std::memcpy(&x[0], a, 4);
        std::memcpy(&x[1], a + n - 4, 4);
        std::memcpy(&y[0], b, 4);
        std::memcpy(&y[1], b + n - 4, 4);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Writes the signed decimal text of v so that it ends just before `end`;
// returns its first character. Needs 20 bytes before `end`.
inline char *format_int64(char *end, int64_t v) noexcept {
    char *p = end;
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    do {
        *--p = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag);
    if (v < 0)
        *--p = '-';
    return p;
}

} // namespace vlox

#endif
