#include "providers/PictureIndex.h"

#include "models/ContainerModel.h"

namespace corvane {

void PictureIndex::assign(const std::vector<std::unique_ptr<ContainerModel>> &entries)
{
    QHash<QString, QByteArray> texts;
    texts.reserve(qsizetype(entries.size()));
    for (const auto &entry : entries) {
        if (entry->hasPicture() && !texts.contains(entry->name))
            texts.insert(entry->name, entry->pictureGzip);
    }
    const QMutexLocker lock(&m_mutex);
    m_texts.swap(texts);
}

QByteArray PictureIndex::textOf(const QString &name) const
{
    const QMutexLocker lock(&m_mutex);
    return m_texts.value(name);
}

} // namespace corvane
