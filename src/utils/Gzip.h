#pragma once

#include <QByteArray>

#include <optional>

namespace corvane {

// Inflates gzip data (RFC 1952, one or more members). Nothing when the data is
// not gzip, is cut short, or would inflate beyond `limit` bytes.
std::optional<QByteArray> gunzip(const QByteArray &data, qint64 limit);

// gzip-compresses `data` (for tools, tests and benchmarks that make catalogues).
QByteArray gzip(const QByteArray &data, int level = 9);

} // namespace corvane
