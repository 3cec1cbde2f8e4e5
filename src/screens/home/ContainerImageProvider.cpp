#include "ContainerImageProvider.h"

#include "models/ContainerModel.h"
#include "providers/ContainerProvider.h"
#include "providers/PictureIndex.h"

#include <QMutexLocker>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QUrl>

#include <utility>

namespace corvane {

PictureCache::PictureCache(qint64 maxBytes) : m_cache(maxBytes) {}

QImage PictureCache::find(const QString &name, const StoredPicture &picture)
{
    const QMutexLocker lock(&m_mutex);
    const Decoded *hit = m_cache.object(name);
    // A later catalogue load may carry another picture under the same name.
    if (!hit || !(hit->picture == picture))
        return {};
    return hit->image;
}

void PictureCache::insert(const QString &name, const StoredPicture &picture, const QImage &image)
{
    const QMutexLocker lock(&m_mutex);
    m_cache.insert(name, new Decoded{picture, image}, qMax<qint64>(1, image.sizeInBytes()));
}

int PictureCache::count() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}

qint64 PictureCache::bytes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_cache.totalCost();
}

namespace {

// The picture decoded (scaled down to `size` when that is valid), in the
// format the scene graph uploads, so a texture takes these pixels as they are.
QImage decodePicture(const StoredPicture &picture, QSize size)
{
    if (picture.isEmpty())
        return {};
    QImage image = QImage::fromData(inflatePicture(picture.bytes()));
    if (image.isNull())
        return {};
    if (size.isValid() && !size.isEmpty() &&
        (size.width() < image.width() || size.height() < image.height()))
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// Gives its pixels to the scene graph's texture. Qt asks for image() again
// whenever the picture comes back from its pixmap cache (for the colour
// space), so the pixels stay where that costs nothing: the software
// renderer's texture is a QPixmap sharing this very QImage. A GPU texture has
// its own copy, so there they are let go after the upload and decoded anew
// should anyone want them.
class PictureTextureFactory : public QQuickTextureFactory
{
public:
    PictureTextureFactory(QImage image, StoredPicture picture, QSize requestedSize)
        : m_size(image.size()), m_bytes(int(image.sizeInBytes())), m_picture(std::move(picture)),
          m_requestedSize(requestedSize), m_image(std::move(image))
    {
    }

    QSGTexture *createTexture(QQuickWindow *window) const override
    {
        const bool sharesPixels =
            window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        QImage image;
        {
            const QMutexLocker lock(&m_mutex);
            image = sharesPixels ? m_image : std::exchange(m_image, QImage());
        }
        if (image.isNull())
            image = decodePicture(m_picture, m_requestedSize);
        return window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    }

    QSize textureSize() const override { return m_size; }
    int textureByteCount() const override { return m_bytes; }

    QImage image() const override
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_image.isNull())
                return m_image;
        }
        return decodePicture(m_picture, m_requestedSize);
    }

private:
    const QSize m_size;
    const int m_bytes;
    const StoredPicture m_picture;
    const QSize m_requestedSize;
    mutable QMutex m_mutex;
    mutable QImage m_image;
};

// Decodes on a worker; hands the image to its response through a queued
// signal, which Qt drops when the engine has already let go of the response.
class PictureJob : public QObject, public QRunnable
{
    Q_OBJECT
public:
    PictureJob(QString name, StoredPicture picture, QSize requestedSize,
               std::shared_ptr<PictureCache> cache)
        : m_name(std::move(name)), m_picture(std::move(picture)), m_requestedSize(requestedSize),
          m_cache(std::move(cache))
    {
    }

    void run() override
    {
        // Kept at the size it is shown at: a card's picture is smaller than the file's.
        const QString key = m_requestedSize.isValid() && !m_requestedSize.isEmpty()
                                ? m_name + QLatin1Char('\n') +
                                      QString::number(m_requestedSize.width()) + QLatin1Char('x') +
                                      QString::number(m_requestedSize.height())
                                : m_name;
        QImage image = m_cache->find(key, m_picture);
        if (image.isNull()) {
            image = decodePicture(m_picture, m_requestedSize);
            if (!image.isNull())
                m_cache->insert(key, m_picture, image);
        }
        emit done(image);
    }

signals:
    void done(const QImage &image);

private:
    QString m_name;
    StoredPicture m_picture;
    QSize m_requestedSize;
    std::shared_ptr<PictureCache> m_cache;
};

class PictureResponse : public QQuickImageResponse
{
    Q_OBJECT
public:
    PictureResponse(const QString &name, StoredPicture picture, QSize requestedSize,
                    std::shared_ptr<PictureCache> cache, QThreadPool &workers)
        : m_name(name), m_picture(picture), m_requestedSize(requestedSize)
    {
        auto *job = new PictureJob(name, std::move(picture), requestedSize, std::move(cache));
        connect(job, &PictureJob::done, this, &PictureResponse::deliver, Qt::QueuedConnection);
        workers.start(job);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr
                                : new PictureTextureFactory(m_image, m_picture, m_requestedSize);
    }

    // No picture, or one that does not decode: the card shows the placeholder.
    QString errorString() const override
    {
        return m_image.isNull() ? QStringLiteral("No picture for ") + m_name : QString();
    }

private:
    void deliver(const QImage &image)
    {
        m_image = image;
        emit finished();
    }

    QString m_name;
    StoredPicture m_picture;
    QSize m_requestedSize;
    QImage m_image;
};

} // namespace

ContainerImageProvider::ContainerImageProvider(ContainerProvider *store, qint64 cacheBytes)
    : m_index(store ? store->catalogue().pictureIndex() : nullptr),
      m_cache(std::make_shared<PictureCache>(cacheBytes))
{
    // Two cores is the common case: decoding must leave one to the window.
    m_workers.setMaxThreadCount(1);
}

ContainerImageProvider::~ContainerImageProvider()
{
    m_workers.waitForDone();
}

QQuickImageResponse *ContainerImageProvider::requestImageResponse(const QString &id,
                                                                  const QSize &requestedSize)
{
    // The engine hands the id over still encoded; names may hold '/', '?' or '#'.
    const QString name = QUrl::fromPercentEncoding(id.toUtf8());
    return new PictureResponse(name, m_index ? m_index->pictureOf(name) : StoredPicture(),
                               requestedSize, m_cache, m_workers);
}

} // namespace corvane

#include "ContainerImageProvider.moc"
