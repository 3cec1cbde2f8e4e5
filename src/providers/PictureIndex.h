#pragma once

#include "models/PictureSpool.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

namespace corvane {

struct ContainerModel;

// Where the picture (gzip bytes) of every entry is kept, by name, for the image provider's threads.
// The store replaces it with each catalogue; the bytes are shared, not copied.
class PictureIndex
{
public:
    // The first entry of a name wins, as in every lookup by name.
    void assign(const std::vector<std::unique_ptr<ContainerModel>> &entries);
    // Where that entry's picture (gzip bytes) is kept (exact name); empty when
    // none. Any thread; reading the bytes is left to the caller's thread.
    StoredPicture pictureOf(const QString &name) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, StoredPicture> m_pictures;
};

} // namespace corvane
