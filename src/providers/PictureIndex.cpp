/*
 * Maps entry names to stored pictures behind a mutex, so lookups may run while a catalogue is
 * replaced.
 */
#include "providers/PictureIndex.h"

#include "models/ContainerModel.h"

namespace corvane {

void PictureIndex::assign(const std::vector<std::unique_ptr<ContainerModel>> &entries)
{
    QHash<QString, StoredPicture> pictures;
    pictures.reserve(qsizetype(entries.size()));
    for (const auto &entry : entries) {
        if (entry->hasPicture() && !pictures.contains(entry->name))
            pictures.insert(entry->name, entry->storedPicture);
    }
    // The new table is filled before locking, and the old one is freed after the lock is released,
    // so readers wait only for the swap.
    const QMutexLocker lock(&m_mutex);
    m_pictures.swap(pictures);
}

StoredPicture PictureIndex::pictureOf(const QString &name) const
{
    const QMutexLocker lock(&m_mutex);
    return m_pictures.value(name);
}

} // namespace corvane
