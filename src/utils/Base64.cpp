#include "utils/Base64.h"

#include <array>
#include <cstdint>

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
    for (std::size_t q = 0; q < full; ++q, from += 4, to += 3) {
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
