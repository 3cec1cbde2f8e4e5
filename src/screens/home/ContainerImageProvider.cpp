#include "ContainerImageProvider.h"

#include "models/ContainerModel.h"
#include "providers/ContainerProvider.h"
#include "providers/PictureIndex.h"

#include <QQuickTextureFactory>
#include <QRunnable>
#include <QUrl>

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
        if (image.isNull() && !m_picture.isEmpty()) {
            image = QImage::fromData(inflatePicture(m_picture.bytes()));
            if (!image.isNull() && key != m_name &&
                (m_requestedSize.width() < image.width() ||
                 m_requestedSize.height() < image.height()))
                image =
                    image.scaled(m_requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // In the format the scene graph uploads, so the texture shares these
            // pixels instead of keeping a converted copy beside the cached ones.
            if (!image.isNull())
                image = image.convertToFormat(image.hasAlphaChannel()
                                                  ? QImage::Format_ARGB32_Premultiplied
                                                  : QImage::Format_RGB32);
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
        : m_name(name)
    {
        auto *job = new PictureJob(name, std::move(picture), requestedSize, std::move(cache));
        connect(job, &PictureJob::done, this, &PictureResponse::deliver, Qt::QueuedConnection);
        workers.start(job);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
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
    QImage m_image;
};

} // namespace

ContainerImageProvider::ContainerImageProvider(ContainerProvider *store, qint64 cacheBytes)
    : m_index(store ? store->pictureIndex() : nullptr),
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
