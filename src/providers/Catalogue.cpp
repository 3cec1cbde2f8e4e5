#include "providers/Catalogue.h"

#include "services/ContainerService.h"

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

void Catalogue::getContainers()
{
    m_service.getAll(
        this, [this](ContainerService::Catalogue entries) { setCatalogue(std::move(entries)); });
}

void Catalogue::setCatalogue(Entries entries)
{
    // The old entries live until every list has let go of them.
    Entries previous = std::exchange(m_containers, std::move(entries));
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
    m_displayed.setSource(sortByName());
    previous.clear();

    m_displayed.getFiltersData(m_containers);
    if (std::exchange(m_isLoading, false))
        emit isLoadingChanged();
    emit notified();
    emit containersLoaded();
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
