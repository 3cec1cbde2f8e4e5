/*
 * Writes a catalogue to a self-checking file and reads it back. save has encode build the bytes,
 * writes them to a temporary file and renames that into place. load bounds the file's size, lets
 * decode check the header against the address and the document against its length and checksum,
 * and then parses the entries. A file that opens but fails one of these steps goes to discard.
 * encode and decode share one layout and must change together.
 */
#include "services/CatalogueCache.h"

#include "models/ContainerModel.h"
#include "services/ContainerService.h"
#include "utils/DebugLog.h"
#include "utils/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <boost/json.hpp>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace json = boost::json;

namespace corvane {

namespace {

// Names the file's kind, so that no other file of that name is taken for one.
constexpr std::string_view kMarker = "corvane-launcher saved catalogue";
// decode accepts exactly this number, so raising it makes load discard the files saved in an
// earlier layout.
constexpr std::int64_t kFormat = 1;
// The header is one short line; anything longer is not ours.
constexpr qsizetype kHeaderBytes = 64 * 1024;

quint32 checksum(std::string_view bytes)
{
    // The inner call, with a null buffer, gives the CRC's starting value. crc32_z takes a size_t
    // length, so a long document is not cut to a narrower type.
    return quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data()),
                           bytes.size()));
}

QString textOf(const json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString CatalogueCache::defaultPath()
{
    // The generic location is $XDG_CACHE_HOME, or ~/.cache without it.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return cache + QStringLiteral("/corvane-launcher/catalogue.json");
}

QByteArray CatalogueCache::encode(const QString &address, const QDateTime &fetchedAt,
                                  std::string_view document)
{
    const json::object header{
        {"file", kMarker},
        {"format", kFormat},
        {"address", address.toStdString()},
        {"fetchedAt", fetchedAt.toUTC().toString(Qt::ISODateWithMs).toStdString()},
        {"bytes", std::int64_t(document.size())},
        {"crc32", std::int64_t(checksum(document))},
    };
    // Serialized JSON holds no raw line break (one inside the address would be escaped), so the
    // first newline in the file always ends the header.
    const std::string line = json::serialize(header);
    QByteArray file;
    file.reserve(qsizetype(line.size() + 1 + document.size()));
    file.append(line.data(), qsizetype(line.size()));
    file.append('\n');
    file.append(document.data(), qsizetype(document.size()));
    return file;
}

std::optional<CatalogueCache::Saved> CatalogueCache::decode(const QByteArray &file,
                                                            const QString &address, QString *why)
{
    // Writes through `why` without a null check: the caller must pass a string.
    const auto refuse = [why](const char *reason) {
        *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    // Only the first newline counts, as the document may hold more. With a 200-byte header `end`
    // is 200 and the document starts at byte 201.
    const qsizetype end = file.left(kHeaderBytes).indexOf('\n');
    if (end < 0)
        return refuse("not a saved catalogue");
    boost::system::error_code ec;
    json::parse_options options;
    // The header is one flat object; the parser refuses deep nesting here instead of building it.
    options.max_depth = 2;
    const json::value parsed =
        json::parse(std::string_view(file.constData(), std::size_t(end)), ec, {}, options);
    // Stays null when the line is not JSON or not an object. Then `field` finds nothing, and the
    // marker check below refuses the file.
    const json::object *header = !ec ? parsed.if_object() : nullptr;
    const auto field = [header](std::string_view key) -> const json::value * {
        return header ? header->if_contains(key) : nullptr;
    };
    const json::value *marker = field("file");
    const json::value *format = field("format");
    if (!marker || !marker->is_string() || marker->get_string() != kMarker || !format ||
        !format->is_int64() || format->get_int64() != kFormat)
        return refuse("not a saved catalogue");
    const json::value *savedAddress = field("address");
    const json::value *fetchedAt = field("fetchedAt");
    const json::value *bytes = field("bytes");
    const json::value *crc = field("crc32");
    if (!savedAddress || !savedAddress->is_string() || !fetchedAt || !fetchedAt->is_string() ||
        !bytes || !bytes->is_int64() || bytes->get_int64() < 0 || !crc || !crc->is_int64())
        return refuse("corrupt");
    Saved saved;
    saved.address = textOf(savedAddress->get_string());
    // Compared before the document is looked at, so a file for another address is refused without
    // the cost of a checksum.
    if (saved.address != address)
        return refuse("saved from another address");
    saved.fetchedAt = QDateTime::fromString(textOf(fetchedAt->get_string()), Qt::ISODateWithMs);
    if (!saved.fetchedAt.isValid())
        return refuse("corrupt");
    const std::int64_t length = bytes->get_int64();
    // load's own size test leaves room for the longest header, so a document slightly over the
    // limit behind a short header gets past it and is caught here.
    if (length > limits::catalogueBytes)
        return refuse("too large");
    // What follows the newline: a file of 1201 bytes with `end` at 200 holds 1000. Fewer bytes
    // than announced mean a file cut short, more mean something was added.
    const std::int64_t present = file.size() - end - 1;
    if (present < length)
        return refuse("truncated");
    if (present > length)
        return refuse("corrupt");
    // A view into `file`, not a copy: the result is usable only while the caller keeps those bytes
    // alive and unchanged.
    saved.document = std::string_view(file.constData() + end + 1, std::size_t(length));
    // Compared as 64-bit signed numbers, in which checksums above 2147483647 stay positive, as
    // they were written.
    if (crc->get_int64() != std::int64_t(checksum(saved.document)))
        return refuse("corrupt");
    return saved;
}

bool CatalogueCache::save(const QString &address, const QDateTime &fetchedAt,
                          std::string_view document) const
{
    const auto fail = [this](const QString &reason) {
        debugLine(QStringLiteral("Cannot save the catalogue in %1: %2")
                      .arg(m_path.isEmpty() ? QStringLiteral("the cache") : m_path, reason));
        return false;
    };
    if (m_path.isEmpty())
        return fail(QStringLiteral("no cache folder"));
    // decode would refuse a document this large, so it is not written in the first place.
    if (std::int64_t(document.size()) > limits::catalogueBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(limits::catalogueBytes));
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the folder"));
    // A file of its own beside it, renamed over it when whole: a reader, or another
    // launcher saving at the same time, sees one whole file or the other. It is not
    // synced to the disk: after a crash a broken file is refused when read.
    QTemporaryFile file(m_path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    const QByteArray bytes = encode(address, fetchedAt, document);
    // The write may only fill a buffer; a full disk can first show at the flush. Both must succeed
    // before the old file is replaced.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.errorString());
    file.close();
    // On POSIX std::rename replaces an existing target in one step, while QFile::rename refuses
    // when the target exists. It cannot cross file systems, which is why the temporary file lies
    // in the same folder.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(m_path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Left on until now, so that a failed write or rename leaves no temporary file behind. After
    // the rename that name is no longer this object's to remove.
    file.setAutoRemove(false);
    return true;
}

void CatalogueCache::discard(const QString &why) const
{
    // Replaced by the next catalogue read whole; until then nothing stands in its way.
    const bool removed = QFile::remove(m_path);
    debugLine(QStringLiteral("Saved catalogue not used (%1): %2 %3")
                  .arg(why, m_path,
                       removed ? QStringLiteral("removed") : QStringLiteral("cannot be removed")));
}

std::optional<CatalogueCache::Loaded> CatalogueCache::load(const QString &address) const
{
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.exists())
        return std::nullopt;
    // Something other than a file is left where it is, and so is a file that cannot be opened;
    // discard is for files that were opened and cannot serve.
    if (!info.isFile()) {
        debugLine(QStringLiteral("Saved catalogue not read: %1 is not a file").arg(m_path));
        return std::nullopt;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        debugLine(
            QStringLiteral("Saved catalogue not read: %1: %2").arg(m_path, file.errorString()));
        return std::nullopt;
    }
    // Sized before it is read: a huge file is refused without taking it in.
    if (file.size() > limits::catalogueBytes + kHeaderBytes) {
        file.close();
        discard(QStringLiteral("too large"));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QString why;
    // `saved` views the document inside `bytes`, so `bytes` has to outlive the parse below.
    const std::optional<Saved> saved = decode(bytes, address, &why);
    if (!saved) {
        discard(why);
        return std::nullopt;
    }
    QString error;
    Loaded loaded{saved->fetchedAt, ContainerService::parseCatalogue(saved->document, &error)};
    // An error refuses the whole copy, even if some entries came back with it.
    if (!error.isEmpty()) {
        discard(QStringLiteral("it does not read: ") + error);
        return std::nullopt;
    }
    return loaded;
}

} // namespace corvane
