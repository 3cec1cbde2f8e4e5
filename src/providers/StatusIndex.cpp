/*
 * Flattens the entries' names, conflicts and capabilities into number arrays that a status pass
 * can walk without hashing texts. build() numbers the names, lays out each entry's ranges, derives
 * the reverse table from names to entries, and then empties everything remembered from earlier
 * passes, since old numbers no longer apply.
 */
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

// These addresses are only compared, never read through. They identify the data as it was when
// build() ran.
StatusIndex::Source StatusIndex::sourceOf(const ContainerModel &entry)
{
    return {entry.name.constData(), entry.conflicts.constData(), entry.capabilities.constData(),
            entry.conflicts.size(), entry.capabilities.size()};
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
                // The placeholder keeps one number per capability, and the pass skips negative
                // ones.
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
    // The closing value lets the last entry's range end at start[i + 1] like the others.
    conflictStart.push_back(int(conflictIds.size()));
    capabilityStart.push_back(int(capabilityIds.size()));
    conflictFlags.assign(conflictIds.size(), quint8(0xff)); // matches no real flags
    built.assign(entries.size(), Built());

    // Readers per name, counted first and then placed (names own numbers
    // 0..nameCount-1, entries' own names and conflicts alike).
    const std::size_t names = m_ids.size();
    // Counts are stored one place up, so the running sum turns them into starts: two readers of
    // name 0 and one of name 1 give 0, 2, 1, then 0, 2, 3, and name 1 owns position 2.
    readerStart.assign(names + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ++readerStart[std::size_t(nameId[i]) + 1];
        for (int k = conflictStart[i]; k < conflictStart[i + 1]; ++k)
            ++readerStart[std::size_t(conflictIds[std::size_t(k)]) + 1];
    }
    for (std::size_t n = 0; n < names; ++n)
        readerStart[n + 1] += readerStart[n];
    readers.assign(std::size_t(readerStart[names]), 0);
    // A separate copy serves as write positions, because readerStart must keep the range starts.
    std::vector<int> next(readerStart.begin(), readerStart.end() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        readers[std::size_t(next[std::size_t(nameId[i])]++)] = int(i);
        for (int k = conflictStart[i]; k < conflictStart[i + 1]; ++k)
            readers[std::size_t(next[std::size_t(conflictIds[std::size_t(k)])]++)] = int(i);
    }
    // Left empty so that its size differs from the next pass's flags, which makes that pass visit
    // every entry.
    nameFlags.clear();
    // Null marks a text not made yet. Conflict 4 owns slots 12 to 14.
    conflictTexts.assign(conflictIds.size() * kConflictKinds, QString());
    incompatibleTexts.assign(entries.size(), QString());
    // The cached ids belong to the old numbering and would mark the wrong names if kept.
    installed = {};
    processing = {};
    cartEdits.clear(); // the next pass reads every entry's membership
    inCartCount.assign(names, 0);
}

} // namespace corvane
