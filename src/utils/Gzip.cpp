#include "utils/Gzip.h"

#include <zlib.h>

#include <algorithm>

namespace corvane {

std::optional<QByteArray> gunzip(const QByteArray &data, qint64 limit)
{
    if (data.isEmpty())
        return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());

    // Images compress little; twice the input (at least 4 KiB) is a fair first guess.
    QByteArray out;
    out.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(4096, qint64(data.size()) * 2))));
    qint64 produced = 0;
    bool ok = false;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= limit)
                break; // would exceed the limit
            out.resize(qsizetype(std::min<qint64>(limit, qint64(out.size()) * 2)));
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(out.size() - produced);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced = qint64(out.size()) - stream.avail_out;
        if (rc == Z_STREAM_END) {
            if (stream.avail_in == 0) {
                ok = true;
                break;
            }
            // Another gzip member follows.
            if (inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break; // cut short
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    out.truncate(qsizetype(produced));
    return out;
}

QByteArray gzip(const QByteArray &data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    out.resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(out.size() - stream.avail_out));
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

} // namespace corvane
