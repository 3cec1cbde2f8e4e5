#pragma once

#include "models/ContainerModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace corvane {

// The names the status pass compares, turned into small numbers once per
// catalogue: each entry's own name and its conflicts index one table of flags,
// its capabilities another. A pass then hashes only the device's short lists
// instead of every entry's texts.
class StatusIndex
{
public:
    void build(const std::vector<std::unique_ptr<ContainerModel>> &entries);
    // Whether the index still describes this entry, by its position: the same
    // name, conflict and capability lists, compared by identity so the check costs
    // a few reads. Entries changed after the load make it stale.
    bool describes(std::size_t i, const ContainerModel &entry) const
    {
        const Source &then = m_sources[i];
        return entry.name.constData() == then.name &&
               entry.conflicts.constData() == then.conflicts &&
               entry.capabilities.constData() == then.capabilities &&
               entry.conflicts.size() == then.conflictCount &&
               entry.capabilities.size() == then.capabilityCount;
    }
    std::size_t size() const { return m_sources.size(); }
    // Counts the builds: what a pass remembered of an older build no longer holds.
    quint64 generation() const { return m_generation; }

    // The number of a name that is an entry's name or conflict (exact), else -1.
    int idOf(const QString &name) const { return m_ids.value(name, -1); }
    int nameCount() const { return int(m_ids.size()); }

    std::vector<int> nameId;          // per entry
    std::vector<int> conflictStart;   // per entry and one more: its range in conflictIds
    std::vector<int> conflictIds;     // in each entry's conflict order
    std::vector<int> capabilityStart; // per entry and one more: its range in capabilityIds
    std::vector<int> capabilityIds;   // into capabilities; -1 for an empty text
    QStringList capabilities;         // every capability text the catalogue names

    // What each entry's messages were last built from, so a pass rebuilds only
    // the messages whose inputs changed: the flags of its conflicts (beside
    // conflictIds), its own cart and compatibility bits, and the list it got
    // (by identity: a list written by anyone else is rebuilt).
    std::vector<quint8> conflictFlags;
    struct Built
    {
        const void *messages = nullptr;
        qsizetype count = -1; // never built
        quint8 bits = 0;
    };
    std::vector<Built> built; // per entry

    // Entries that read each name's flags (as their own name or a conflict), by
    // name number, so a pass visits only the entries of names whose flags
    // changed. Also the flags the last pass gave each name (empty before it).
    std::vector<int> readerStart; // per name and one more: its range in readers
    std::vector<int> readers;
    std::vector<quint8> nameFlags;
    // The message texts, each made once when first needed: per conflict, one
    // per kind (installed, being installed, selected), and per entry the
    // architecture one.
    std::vector<QString> conflictTexts; // kConflictKinds per conflict
    std::vector<QString> incompatibleTexts;
    static constexpr int kConflictKinds = 3;
    // A device list's name numbers, kept with the list they were taken from
    // (sharing its data, so an unchanged list is known by identity).
    struct Numbered
    {
        QStringList names;
        std::vector<int> ids;
    };
    Numbered installed, processing;

    // Entries whose cart membership the cart operations changed since the last
    // pass: a device message's pass reads no other entry's membership. Per
    // name, how many entries of that name are in the cart.
    std::vector<int> cartEdits;
    std::vector<int> inCartCount;

private:
    int intern(const QString &name);

    QHash<QString, int> m_ids;
    struct Source // what describes() compares
    {
        const void *name, *conflicts, *capabilities;
        qsizetype conflictCount, capabilityCount;
    };
    static Source sourceOf(const ContainerModel &entry);
    std::vector<Source> m_sources;
    quint64 m_generation = 0;
};

} // namespace corvane
