#include "utils/Base64.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANE_BASE64_SSSE3 1
#endif

namespace corvane {

namespace {

constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> makeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto &value : table)
        value = kInvalid;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::uint8_t i = 0; i < 64; ++i)
        table[std::uint8_t(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

std::optional<QByteArray> qtDecode(std::string_view text)
{
    const auto result =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

#ifdef CORVANE_BASE64_SSSE3

// Sixteen characters to twelve bytes per step: a 2,000-entry catalogue is
// mostly picture text, and decoding it byte by byte was half of its load.
// Returns how many characters it decoded (a multiple of 16), stopping before a
// block with anything outside the alphabet so that the byte-wise loop decides
// on it. Writes 16 bytes per 12 decoded: the caller leaves room for that.
__attribute__((target("ssse3"))) std::size_t decodeBlocks(const std::uint8_t *from,
                                                          std::size_t blocks, std::uint8_t *to)
{
    // Classify each character by its nibbles (any bit set in both lookups is
    // not in the alphabet), then add the offset that maps its range to 0..63.
    const __m128i lutLow = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                         0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i lutHigh = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m128i lutRoll = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i mask2F = _mm_set1_epi8(0x2F);
    const __m128i pack = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t done = 0;
    for (; done < blocks; ++done, from += 16, to += 12) {
        __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i highNibbles = _mm_and_si128(_mm_srli_epi32(text, 4), mask2F);
        const __m128i low = _mm_shuffle_epi8(lutLow, _mm_and_si128(text, mask2F));
        const __m128i high = _mm_shuffle_epi8(lutHigh, highNibbles);
        if (_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_and_si128(low, high), _mm_setzero_si128())))
            break;
        const __m128i isSlash = _mm_cmpeq_epi8(text, mask2F);
        text = _mm_add_epi8(text, _mm_shuffle_epi8(lutRoll, _mm_add_epi8(isSlash, highNibbles)));
        // Four 6-bit values to 24 bits per 32-bit lane, then the lanes' bytes packed.
        const __m128i pairs = _mm_maddubs_epi16(text, _mm_set1_epi32(0x01400140));
        const __m128i lanes = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_shuffle_epi8(lanes, pack));
    }
    return done * 16;
}

bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

#endif

} // namespace

std::optional<QByteArray> fromBase64(std::string_view text)
{
    const std::size_t size = text.size();
    if (size == 0 || size % 4 != 0)
        return qtDecode(text);
    const std::size_t padding = text[size - 1] != '=' ? 0 : text[size - 2] != '=' ? 1 : 2;
    const std::size_t full = size / 4 - (padding ? 1 : 0);
    QByteArray out(qsizetype(size / 4 * 3 - padding), Qt::Uninitialized);
    auto *to = reinterpret_cast<std::uint8_t *>(out.data());
    const auto *from = reinterpret_cast<const std::uint8_t *>(text.data());
    std::size_t q = 0;
#ifdef CORVANE_BASE64_SSSE3
    // Each block stores four bytes past its twelve: the last block stops short
    // of the final quad so those land inside the output.
    if (full >= 6 && hasSsse3()) {
        const std::size_t chars = decodeBlocks(from, (full - 2) / 4, to);
        q = chars / 4;
        from += chars;
        to += chars / 4 * 3;
    }
#endif
    for (; q < full; ++q, from += 4, to += 3) {
        const std::uint32_t a = kTable[from[0]], b = kTable[from[1]], c = kTable[from[2]],
                            d = kTable[from[3]];
        if ((a | b | c | d) & 0xc0) // kInvalid has those bits, no digit has
            return qtDecode(text);
        const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
        to[0] = std::uint8_t(bits >> 16);
        to[1] = std::uint8_t(bits >> 8);
        to[2] = std::uint8_t(bits);
    }
    if (padding) {
        const std::uint32_t a = kTable[from[0]], b = kTable[from[1]];
        const std::uint32_t c = padding == 1 ? kTable[from[2]] : 0;
        if ((a | b | c) & 0xc0)
            return qtDecode(text);
        const std::uint32_t bits = a << 18 | b << 12 | c << 6;
        to[0] = std::uint8_t(bits >> 16);
        if (padding == 1)
            to[1] = std::uint8_t(bits >> 8);
    }
    return out;
}

} // namespace corvane
