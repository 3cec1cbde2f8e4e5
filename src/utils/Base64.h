#pragma once

#include <QByteArray>

#include <optional>
#include <string_view>

namespace corvane {

// Standard Base64 (RFC 4648 alphabet) to bytes, or nothing for a text that
// QByteArray::fromBase64Encoding with AbortOnBase64DecodingErrors rejects.
// Padded, well-formed text (every catalogue picture) takes a fast path, sixteen
// characters at a time where the processor has SSSE3; anything else is left to
// Qt's decoder.
std::optional<QByteArray> fromBase64(std::string_view text);

} // namespace corvane
