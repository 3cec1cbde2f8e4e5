#include "models/PictureSpool.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace corvane {

namespace {

std::unique_ptr<QFile> openSpoolFile()
{
    QStringList folders;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache))
        folders.append(cache);
    folders.append(QDir::tempPath());
    for (const QString &folder : folders) {
        // The temporary file only finds a free name; the spool opens it itself
        // unbuffered, as reads are one picture each.
        QTemporaryFile name(folder + QStringLiteral("/corvane-pictures-XXXXXX"));
        name.setAutoRemove(false);
        if (!name.open())
            continue;
        const QString path = name.fileName();
        name.close();
        auto file = std::make_unique<QFile>(path);
        const bool opened = file->open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        // Gone from the folder at once, so not even a crash leaves it behind;
        // the open file lives on until the spool goes.
        QFile::remove(path);
        if (opened)
            return file;
    }
    return nullptr;
}

} // namespace

PictureSpool::PictureSpool() : m_file(openSpoolFile()) {}

PictureSpool::~PictureSpool() = default;

qint64 PictureSpool::append(const QByteArray &bytes)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_file || !m_file->seek(m_end) || m_file->write(bytes) != bytes.size())
        return -1;
    const qint64 offset = m_end;
    m_end += bytes.size();
    return offset;
}

QByteArray PictureSpool::read(qint64 offset, qint64 size) const
{
    QByteArray bytes(size, Qt::Uninitialized);
    const QMutexLocker lock(&m_mutex);
    if (!m_file || offset < 0 || offset + size > m_end || !m_file->seek(offset) ||
        m_file->read(bytes.data(), size) != size)
        return {};
    return bytes;
}

qint64 PictureSpool::size() const
{
    const QMutexLocker lock(&m_mutex);
    return m_end;
}

StoredPicture::StoredPicture(const QByteArray &bytes, const std::shared_ptr<PictureSpool> &spool)
    : m_size(bytes.size())
{
    if (bytes.isEmpty())
        return;
    if (spool) {
        if (const qint64 offset = spool->append(bytes); offset >= 0) {
            m_spool = spool;
            m_offset = offset;
            return;
        }
    }
    m_bytes = bytes;
}

QByteArray StoredPicture::bytes() const
{
    if (m_spool)
        return m_spool->read(m_offset, m_size);
    return m_bytes;
}

} // namespace corvane
