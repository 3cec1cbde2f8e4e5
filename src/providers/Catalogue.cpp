#include "providers/Catalogue.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <utility>

namespace corvane {

namespace {

QVariantMap nodeMap(const CategoryItem &node)
{
    return {{QStringLiteral("name"), node.name},
            {QStringLiteral("iconText"), node.categoryIcon.text()},
            {QStringLiteral("iconFamily"), node.categoryIcon.fontFamily()}};
}

} // namespace

Catalogue::Catalogue(ContainerService &service, QObject *parent)
    : QObject(parent), m_service(service), m_all(this), m_displayed(this)
{
    connect(&m_displayed, &ContainerFilterModel::notified, this, &Catalogue::notified);
}

void Catalogue::setCatalogue(Entries entries, Replacement how)
{
    // The old entries live until every list has let go of them.
    Entries previous =
        how == Replacement::InPlace ? adoptByName(entries) : std::exchange(m_containers, {});
    m_containers = std::move(entries);
    m_pictures->assign(m_containers);

    // The tree only grows.
    for (const auto &entry : m_containers) {
        for (const CategoryData &reference : entry->section)
            m_categories.add(reference);
    }
    rebuildCategoryTree();
    emit entriesReplaced();

    QList<ContainerModel *> all;
    all.reserve(qsizetype(m_containers.size()));
    for (const auto &entry : m_containers)
        all.append(entry.get());
    m_all.setEntries(all);
    if (how == Replacement::InPlace) {
        m_displayed.replaceSource(sortByName());
        // The rows that stayed show the new catalogue's texts.
        m_all.refreshAll();
        m_displayed.refreshAll();
    } else {
        m_displayed.setSource(sortByName());
    }
    previous.clear();

    m_displayed.getFiltersData(m_containers);
    if (std::exchange(m_isLoading, false))
        emit isLoadingChanged();
    emit notified();
    emit containersLoaded();
}

// Each new entry whose name the shown catalogue has takes the shown entry's
// object: its catalogue fields become the new ones, its status stays. Returns
// what is left of the shown catalogue.
Catalogue::Entries Catalogue::adoptByName(Entries &entries)
{
    QHash<QString, std::size_t> shown;
    shown.reserve(qsizetype(m_containers.size()));
    for (std::size_t i = 0; i < m_containers.size(); ++i)
        shown.insert(m_containers[i]->name, i); // (the last of a name; any will do)
    for (auto &entry : entries) {
        const auto it = shown.constFind(entry->name);
        if (it == shown.constEnd() || !m_containers[*it])
            continue;
        std::unique_ptr<ContainerModel> kept = std::move(m_containers[*it]);
        ContainerModel &fresh = *entry;
        fresh.inCart = kept->inCart;
        fresh.isInstalled = kept->isInstalled;
        fresh.selectedVersion = std::move(kept->selectedVersion);
        fresh.isSupported = kept->isSupported;
        fresh.statusMessages = std::move(kept->statusMessages);
        fresh.beingInstalled = kept->beingInstalled;
        fresh.statusChanged = kept->statusChanged;
        *kept = std::move(fresh);
        entry = std::move(kept);
    }
    Entries left;
    for (auto &entry : m_containers) {
        if (entry)
            left.push_back(std::move(entry));
    }
    m_containers.clear();
    return left;
}

// Everything sorted by name (character codes); ties keep catalogue order. Sorted
// as positions, so each entry also learns its rank (the status pass finds the
// shown rows of changed entries by it).
QList<ContainerModel *> Catalogue::sortByName()
{
    std::vector<int> order(m_containers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_containers[std::size_t(a)]->name < m_containers[std::size_t(b)]->name;
    });
    QList<ContainerModel *> sorted;
    sorted.reserve(qsizetype(order.size()));
    m_sortedRank.assign(order.size(), 0);
    for (std::size_t r = 0; r < order.size(); ++r) {
        sorted.append(m_containers[std::size_t(order[r])].get());
        m_sortedRank[std::size_t(order[r])] = int(r);
    }
    return sorted;
}

void Catalogue::rebuildCategoryTree()
{
    // The side bar's order: sections by the node order, each section's subsections too.
    for (CategoryItem &section : m_categories.sortedChildren())
        section.sortChildren();
    QVariantList tree;
    tree.reserve(m_categories.children.size());
    for (const CategoryItem &section : m_categories.children) {
        QVariantMap node = nodeMap(section);
        QVariantList children;
        children.reserve(section.children.size());
        for (const CategoryItem &sub : section.children)
            children.append(nodeMap(sub));
        node.insert(QStringLiteral("children"), children);
        tree.append(node);
    }
    if (tree != m_categoryTree) {
        m_categoryTree = tree;
        emit categoryTreeChanged();
    }
}

ContainerModel *Catalogue::containerByName(const QString &name) const
{
    for (const auto &entry : m_containers) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

} // namespace corvane
