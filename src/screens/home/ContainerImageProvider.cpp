#include "ContainerImageProvider.h"

#include "providers/ContainerProvider.h"

#include <QUrl>

namespace corvane {

ContainerImageProvider::ContainerImageProvider(ContainerProvider *store)
    : QQuickImageProvider(QQuickImageProvider::Image), m_store(store)
{
}

QImage ContainerImageProvider::requestImage(const QString &id, QSize *size,
                                            const QSize &requestedSize)
{
    // The engine hands the id over still encoded; names may hold '/', '?' or '#'.
    const QString name = QUrl::fromPercentEncoding(id.toUtf8());
    const ContainerModel *entry = nullptr;
    if (m_store) {
        for (const auto &c : m_store->containers()) {
            if (c->name == name) {
                entry = c.get();
                break;
            }
        }
    }
    if (!entry || entry->pictureBytes.isEmpty()) {
        m_cache.remove(name);
        return {}; // the card falls back to the configured placeholder
    }

    auto it = m_cache.find(name);
    // A later catalogue load may carry another picture under the same name.
    if (it == m_cache.end() || (it->bytes.constData() != entry->pictureBytes.constData() &&
                                it->bytes != entry->pictureBytes)) {
        it = m_cache.insert(name, {entry->pictureBytes, QImage::fromData(entry->pictureBytes)});
    }

    QImage image = it->image;
    if (image.isNull())
        return {};
    if (size)
        *size = image.size();
    if (requestedSize.isValid() && !requestedSize.isEmpty() &&
        (requestedSize.width() < image.width() || requestedSize.height() < image.height())) {
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace corvane
