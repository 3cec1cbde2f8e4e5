#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

namespace corvane {

struct ContainerModel;

// The picture (gzip bytes) of every entry by name, for the image provider's threads.
// The store replaces it with each catalogue; the bytes are shared, not copied.
class PictureIndex
{
public:
    // The first entry of a name wins, as in every lookup by name.
    void assign(const std::vector<std::unique_ptr<ContainerModel>> &entries);
    // The gzip bytes of that entry's picture (exact name); empty when none. Any thread.
    QByteArray textOf(const QString &name) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_texts;
};

} // namespace corvane
