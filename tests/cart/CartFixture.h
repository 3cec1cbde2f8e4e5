/*
 * Builds catalogue entries from short definitions, puts a store into a given state and reads the
 * cart back as names. A test describes entries as EntryDef values, makeEntry expands them, and
 * CartWorld hands them to the catalogue or feeds device state in as messages. The two functions at
 * the end give the cart as seen from the catalogue's flags and from the cart's own list, so a test
 * can compare both.
 */
#pragma once

#include "providers/ContainerProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>

#include <vector>

// Catalogue entries written compactly for the cart and installation tests.
struct EntryDef
{
    QString name;
    QStringList deps = {};
    QStringList caps = {};
    QStringList conflicts = {};
    QStringList arch = {QStringLiteral("arm64")};
    // By default 2.0 is listed for the entry as a whole, but the arm64 record below has only 1.0.
    // A row that depends on matching versions should set both.
    QStringList versions = {QStringLiteral("2.0"), QStringLiteral("1.0")};
    // Per-architecture records: architecture -> versions; terms go to every record.
    QList<std::pair<QString, QStringList>> records = {
        {QStringLiteral("arm64"), {QStringLiteral("1.0")}}};
    QList<std::pair<QString, QString>> terms = {};
};
// Registering the types lets them be columns of a test table, read back with QFETCH.
Q_DECLARE_METATYPE(EntryDef)
Q_DECLARE_METATYPE(QList<EntryDef>)

inline corvane::ContainerModel makeEntry(const EntryDef &def)
{
    corvane::ContainerModel entry;
    entry.name = def.name;
    entry.arch = def.arch;
    entry.mandatoryDependencies = def.deps;
    entry.capabilities = def.caps;
    entry.conflicts = def.conflicts;
    entry.versions = def.versions;
    for (const auto &[architecture, versions] : def.records) {
        corvane::ContainerModelArchSpecific record;
        record.size = 1024;
        record.versions = versions;
        record.additionalTerms = def.terms;
        entry.archSpecific.append({architecture, record});
    }
    return entry;
}

namespace corvane {

// Each table row states its world in one place: the catalogue through its own
// replacement, as a load does, and the device fields as the device's messages.
class CartWorld
{
public:
    static void setCatalogue(ContainerProvider &store, const QList<EntryDef> &defs)
    {
        std::vector<std::unique_ptr<ContainerModel>> entries;
        // Each entry is allocated on its own and then handed over, so moving the vector does not
        // change the entries' addresses.
        for (const EntryDef &def : defs)
            entries.push_back(std::make_unique<ContainerModel>(makeEntry(def)));
        store.catalogue().setCatalogue(std::move(entries));
    }
    static void setInstalled(ContainerProvider &store, const QStringList &names)
    {
        store.device().onMessage(QStringLiteral("/corvane/_installed"), textArray(names));
    }
    static void setProcessing(ContainerProvider &store, const QStringList &names)
    {
        store.device().onMessage(QStringLiteral("/corvane/_processing"), textArray(names));
    }
    static void setCapabilities(ContainerProvider &store, const QStringList &names)
    {
        store.device().onMessage(QStringLiteral("/corvane/_capabilities"), textArray(names));
    }
    // "" is a device that has not reported one (a store never forgets it).
    static void setDeviceArch(ContainerProvider &store, const QString &arch)
    {
        if (!arch.isEmpty())
            store.device().onMessage(QStringLiteral("/corvane/_arch"), arch);
    }
    static void setDeviceVersion(ContainerProvider &store, const QString &version)
    {
        // An empty version is sent as a message too, unlike an empty architecture.
        store.device().onMessage(QStringLiteral("/corvane/_version"), version);
    }
    static ContainerModel &entry(ContainerProvider &store, int index)
    {
        // at() throws for an index out of range, and a negative one becomes a huge size_t and
        // throws as well. Do not keep the reference across setCatalogue, which replaces the
        // entries.
        return *store.catalogue().containers().at(std::size_t(index));
    }

private:
    static QString textArray(const QStringList &texts)
    {
        // Two names a and b become ["a","b"]. An empty list becomes [], so the device reports
        // having none, which differs from sending no report.
        return QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    }
};

} // namespace corvane

// Names come in catalogue order, whatever order the entries were added in.
inline QStringList inCartNames(const corvane::ContainerProvider &store)
{
    QStringList names;
    for (const auto &entry : store.catalogue().containers())
        if (entry->inCart)
            names << entry->name;
    return names;
}

// Names come in the order of the cart's own list, so compare with inCartNames only where order
// does not matter.
inline QStringList cartSnapshotNames(const corvane::ContainerProvider &store)
{
    QStringList names;
    for (const auto *entry : store.cart().cart())
        names << entry->name;
    return names;
}
