#pragma once

#include "providers/ContainerProvider.h"

#include <QMetaType>

#include <vector>

// Catalogue entries written compactly for the cart and installation tests.
struct EntrySpec
{
    QString name;
    QStringList deps = {};
    QStringList caps = {};
    QStringList conflicts = {};
    QStringList arch = {QStringLiteral("arm64")};
    QStringList versions = {QStringLiteral("2.0"), QStringLiteral("1.0")};
    // Per-architecture records: architecture -> versions; terms go to every record.
    QList<std::pair<QString, QStringList>> records = {{QStringLiteral("arm64"), {QStringLiteral("1.0")}}};
    QList<std::pair<QString, QString>> terms = {};
};
Q_DECLARE_METATYPE(EntrySpec)
Q_DECLARE_METATYPE(QList<EntrySpec>)

inline corvane::ContainerModel makeEntry(const EntrySpec &spec)
{
    corvane::ContainerModel entry;
    entry.name = spec.name;
    entry.arch = spec.arch;
    entry.mandatoryDependencies = spec.deps;
    entry.capabilities = spec.caps;
    entry.conflicts = spec.conflicts;
    entry.versions = spec.versions;
    for (const auto &[architecture, versions] : spec.records) {
        corvane::ContainerModelArchSpecific record;
        record.size = 1024;
        record.versions = versions;
        record.additionalTerms = spec.terms;
        entry.archSpecific.append({architecture, record});
    }
    return entry;
}

namespace corvane {

// The fields other parts of the launcher fill (catalogue load, device
// messages), set directly so each table row states its world in one place.
class CartTestAccess
{
public:
    static void setCatalogue(ContainerProvider &store, const QList<EntrySpec> &specs)
    {
        store.m_cartList.setEntries({});
        store.m_displayed.setEntries({});
        store.m_all.setEntries({});
        store.m_containers.clear();
        QList<ContainerModel *> all;
        for (const EntrySpec &spec : specs) {
            store.m_containers.push_back(std::make_unique<ContainerModel>(makeEntry(spec)));
            all.append(store.m_containers.back().get());
        }
        store.m_all.setEntries(all);
        store.m_displayed.setEntries(all);
    }
    static void setInstalled(ContainerProvider &store, const QStringList &names)
    {
        store.m_installedContainers = names;
    }
    static void setProcessing(ContainerProvider &store, const QStringList &names)
    {
        store.m_processingContainers = names;
    }
    static void setCapabilities(ContainerProvider &store, const QStringList &names)
    {
        store.m_deviceCapabilities = names;
    }
    static void setDeviceArch(ContainerProvider &store, const QString &arch)
    {
        store.m_deviceArch = arch;
        store.m_deviceArchitectures = arch.isEmpty() ? QStringList() : QStringList{arch};
    }
    static void setDeviceVersion(ContainerProvider &store, const QString &version)
    {
        store.m_deviceVersion = version;
    }
    static ContainerModel &entry(ContainerProvider &store, int index) { return *store.m_containers.at(index); }
};

} // namespace corvane

inline QStringList inCartNames(const corvane::ContainerProvider &store)
{
    QStringList names;
    for (const auto &entry : store.containers())
        if (entry->inCart)
            names << entry->name;
    return names;
}

inline QStringList cartSnapshotNames(const corvane::ContainerProvider &store)
{
    QStringList names;
    for (const auto *entry : store.cart())
        names << entry->name;
    return names;
}
