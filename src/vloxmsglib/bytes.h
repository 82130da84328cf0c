// Small byte helpers of the library: short copies and comparisons without a
// call, and decimal digits.
#ifndef VLOXMSG_BYTES_H
#define VLOXMSG_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__arm__) && defined(__GLIBC__)
#include <sys/auxv.h>
#endif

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
    } else if (n > 0) {
        // One to three bytes: the first, the middle and the last (a loop
        // here would become a call of memcpy).
        p[0] = src[0];
        p[n / 2] = src[n / 2];
        p[n - 1] = src[n - 1];
    }
    return p + n;
}

// The length of the NUL-terminated text at `s`, the whole message text of a
// call. On a 32-bit ARM core with NEON glibc's memchr is vectorised, and
// its strlen takes three times the instructions per byte (without NEON,
// memchr takes more than strlen); memchr behaves as if it read the bytes in
// order and stopped at the first match, so it may be handed any bound that
// stays inside the address space.
inline size_t text_length(const char *s) noexcept {
#if defined(__arm__) && defined(__GLIBC__) && defined(HWCAP_ARM_NEON)
    if (getauxval(AT_HWCAP) & HWCAP_ARM_NEON) {
        const uintptr_t room = UINTPTR_MAX - reinterpret_cast<uintptr_t>(s);
        const size_t bound = room < PTRDIFF_MAX ? room : PTRDIFF_MAX;
        return static_cast<size_t>(static_cast<const char *>(std::memchr(s, '\0', bound)) - s);
    }
#endif
    return std::strlen(s);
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

// The texts of a record are allocated in whole words, with zero bytes from
// their NUL to the end of the block (text_block, helpers.cpp), so that the
// dump reads each a word at a time. glibc's malloc gives whole words anyway
// (chunks of 8 bytes plus 4 on 32-bit targets, 16 plus 8 on 64-bit hosts),
// so this asks for no more memory.
using text_word = std::conditional_t<sizeof(void *) == 8, uint64_t, uint32_t>;
constexpr size_t text_block(size_t bytes) {
    return (bytes + sizeof(text_word) - 1) & ~(sizeof(text_word) - 1);
}

// The bytes of `w` that are zero, as the top bit of each: exact for the
// first zero byte in memory order on a little-endian target (a borrow can
// only flag the bytes after it).
inline text_word zero_bytes(text_word w) noexcept {
    constexpr text_word ones = static_cast<text_word>(~text_word{0}) / 0xff;
    return (w - ones) & ~w & (ones << 7);
}

// The index of the first byte that zero_bytes flags, which must flag one.
inline size_t first_flagged(text_word z) noexcept {
    if constexpr (sizeof(text_word) == 8)
        return static_cast<size_t>(__builtin_ctzll(z)) >> 3;
    else
        return static_cast<size_t>(__builtin_ctz(z)) >> 3;
}

// The two digits of 0 to 99, in pairs.
inline constexpr char digit_pairs[] = "00010203040506070809101112131415161718192021222324"
                                      "25262728293031323334353637383940414243444546474849"
                                      "50515253545556575859606162636465666768697071727374"
                                      "75767778798081828384858687888990919293949596979899";

// Writes the decimal text of v so that it ends just before `end`; returns
// its first character. Needs 11 bytes before `end`. Two digits at a time,
// in 32-bit arithmetic, which 32-bit targets do without a division call.
inline char *format_int32(char *end, int32_t v) noexcept {
    char *p = end;
    uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    while (mag >= 100) {
        const uint32_t pair = mag % 100;
        mag /= 100;
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * pair, 2);
    }
    if (mag >= 10) {
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * mag, 2);
    } else {
        *--p = static_cast<char>('0' + mag);
    }
    if (v < 0)
        *--p = '-';
    return p;
}

} // namespace vlox

#endif
