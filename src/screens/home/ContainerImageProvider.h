#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>

namespace corvane {

class ContainerProvider;

// "image://container/<percent-encoded name>": the entry's picture, decoded once
// and kept. Runs on the GUI thread (the grid's images are not asynchronous).
class ContainerImageProvider : public QQuickImageProvider
{
public:
    explicit ContainerImageProvider(ContainerProvider *store);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    int cachedCount() const { return int(m_cache.size()); }

private:
    struct Decoded
    {
        QByteArray bytes; // what the image was decoded from, to notice a reload
        QImage image;
    };

    QPointer<ContainerProvider> m_store;
    QHash<QString, Decoded> m_cache;
};

} // namespace corvane
