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

    // The trailer's ISIZE gives the size of a single member exactly (modulo 4 GiB); it is
    // only a first guess, the output grows when more arrives, up to the limit.
    const auto *tail = reinterpret_cast<const unsigned char *>(data.constData() + data.size() - 4);
    const qint64 announced = data.size() >= 18 ? qint64(tail[0]) | qint64(tail[1]) << 8
                                                     | qint64(tail[2]) << 16 | qint64(tail[3]) << 24
                                               : 0;
    // One byte beyond the limit tells "exactly the limit" from "more than the limit".
    const qint64 cap = limit + 1;
    QByteArray out;
    // Deflate cannot expand more than about 1032:1, so a lying trailer cannot make us
    // reserve much more than the data could really give.
    const qint64 plausible = qint64(data.size()) * 1032 + 1024;
    out.resize(qsizetype(std::clamp<qint64>(announced + 1, 1, std::min(cap, plausible))));
    qint64 produced = 0;
    bool ok = false;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= cap)
                break; // more than the limit
            out.resize(qsizetype(std::min<qint64>(cap, qint64(out.size()) * 2)));
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(out.size() - produced);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced = qint64(out.size()) - stream.avail_out;
        if (produced > limit)
            break;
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
    if (out.capacity() > 2 * out.size() + 4096)
        out.squeeze(); // decoded pictures stay for the whole session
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
