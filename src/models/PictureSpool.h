#pragma once

#include <QByteArray>
#include <QMutex>

#include <memory>

class QFile;

namespace corvane {

// The pictures of one catalogue, written once at load into a temporary file and
// read back one at a time when a screen shows them. A large catalogue's pictures
// are mostly never seen; in memory they would be most of the launcher's heap.
// Any thread may read while another appends.
class PictureSpool
{
public:
    // A file in the user's cache folder (the system's temporary folder when
    // that cannot be written); without any file, every append fails.
    PictureSpool();
    ~PictureSpool();
    PictureSpool(const PictureSpool &) = delete;
    PictureSpool &operator=(const PictureSpool &) = delete;

    // Where the bytes start in the file, or -1 when they could not be written.
    qint64 append(const QByteArray &bytes);
    // The bytes written at that place; empty when they cannot be read back.
    QByteArray read(qint64 offset, qint64 size) const;

    qint64 size() const;

private:
    mutable QMutex m_mutex;
    std::unique_ptr<QFile> m_file;
    qint64 m_end = 0;
};

// An entry's picture bytes: a place in its catalogue's spool, or the bytes
// themselves when there is no spool (an entry read on its own, a full disk).
class StoredPicture
{
public:
    StoredPicture() = default;
    // Into the spool when one is given and takes the bytes; kept here otherwise.
    StoredPicture(const QByteArray &bytes, const std::shared_ptr<PictureSpool> &spool);

    QByteArray bytes() const;
    bool isEmpty() const { return m_size == 0; }
    qint64 size() const { return m_size; }
    // The same bytes from the same place (a new catalogue has a new spool).
    bool operator==(const StoredPicture &other) const
    {
        return m_spool == other.m_spool && m_offset == other.m_offset && m_size == other.m_size &&
               m_bytes.constData() == other.m_bytes.constData();
    }

private:
    std::shared_ptr<const PictureSpool> m_spool;
    QByteArray m_bytes;
    qint64 m_offset = 0;
    qint64 m_size = 0;
};

} // namespace corvane
