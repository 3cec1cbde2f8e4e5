#pragma once

#include "models/PictureSpool.h"

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>
#include <QThreadPool>

#include <memory>

namespace corvane {

class ContainerProvider;
class PictureIndex;

// Decoded pictures, least recently used first out, bounded in bytes.
class PictureCache
{
public:
    explicit PictureCache(qint64 maxBytes);

    // The image decoded from exactly that picture under that key (name and
    // size), or a null image.
    QImage find(const QString &key, const StoredPicture &picture);
    void insert(const QString &key, const StoredPicture &picture, const QImage &image);

    int count() const;
    qint64 bytes() const;

private:
    struct Decoded
    {
        StoredPicture picture; // what the image was decoded from, to notice a reload
        QImage image;
    };
    mutable QMutex m_mutex;
    QCache<QString, Decoded> m_cache;
};

// "image://container/<percent-encoded name>": the entry's picture, decoded on a
// worker thread the first time a view asks for it (scaled down to the size the
// view asks for), and kept in a bounded cache.
class ContainerImageProvider : public QQuickAsyncImageProvider
{
public:
    // A handful of cards' pictures at their shown size (a card's is about
    // 140 KB). The cards on screen and in the grid's buffer hold their own
    // pictures; this only spares decoding again when a card is made anew for a
    // picture it has just shown. Decoding one takes well under a frame.
    static constexpr qint64 kCacheBytes = 1 * 1024 * 1024;

    explicit ContainerImageProvider(ContainerProvider *store, qint64 cacheBytes = kCacheBytes);
    ~ContainerImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

    int cachedCount() const { return m_cache->count(); }
    qint64 cachedBytes() const { return m_cache->bytes(); }

private:
    std::shared_ptr<const PictureIndex> m_index;
    std::shared_ptr<PictureCache> m_cache;
    QThreadPool m_workers;
};

} // namespace corvane
