#include "providers/StatusIndex.h"

#include "models/ContainerModel.h"

namespace corvane {

int StatusIndex::intern(const QString &name)
{
    const auto it = m_ids.constFind(name);
    if (it != m_ids.cend())
        return *it;
    const int id = int(m_ids.size());
    m_ids.insert(name, id);
    return id;
}

StatusIndex::Source StatusIndex::sourceOf(const ContainerModel &entry)
{
    return {entry.name.constData(), entry.conflicts.constData(), entry.capabilities.constData(),
            entry.conflicts.size(), entry.capabilities.size()};
}

bool StatusIndex::matches(const std::vector<std::unique_ptr<ContainerModel>> &entries) const
{
    if (entries.size() != m_sources.size())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!describes(i, *entries[i]))
            return false;
    }
    return true;
}

void StatusIndex::build(const std::vector<std::unique_ptr<ContainerModel>> &entries)
{
    ++m_generation;
    m_sources.clear();
    m_sources.reserve(entries.size());
    for (const auto &entry : entries)
        m_sources.push_back(sourceOf(*entry));
    m_ids.clear();
    nameId.clear();
    conflictStart.clear();
    conflictIds.clear();
    capabilityStart.clear();
    capabilityIds.clear();
    capabilities.clear();
    QHash<QString, int> capabilityNumbers;
    nameId.reserve(entries.size());
    conflictStart.reserve(entries.size() + 1);
    capabilityStart.reserve(entries.size() + 1);
    for (const auto &entry : entries)
        nameId.push_back(intern(entry->name));
    for (const auto &entry : entries) {
        conflictStart.push_back(int(conflictIds.size()));
        for (const QString &conflict : entry->conflicts)
            conflictIds.push_back(intern(conflict));
        capabilityStart.push_back(int(capabilityIds.size()));
        for (const QString &capability : entry->capabilities) {
            if (capability.isEmpty()) {
                capabilityIds.push_back(-1);
                continue;
            }
            auto it = capabilityNumbers.constFind(capability);
            if (it == capabilityNumbers.cend()) {
                it = capabilityNumbers.insert(capability, int(capabilities.size()));
                capabilities.append(capability);
            }
            capabilityIds.push_back(*it);
        }
    }
    conflictStart.push_back(int(conflictIds.size()));
    capabilityStart.push_back(int(capabilityIds.size()));
    conflictFlags.assign(conflictIds.size(), quint8(0xff)); // matches no real flags
    built.assign(entries.size(), Built());
}

} // namespace corvane
