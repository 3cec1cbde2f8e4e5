#include "providers/ContainerProvider.h"

#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "utils/Durations.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

QVariantMap nodeMap(const CategoryItem &node)
{
    return {{QStringLiteral("name"), node.name},
            {QStringLiteral("iconText"), node.categoryIcon.text()},
            {QStringLiteral("iconFamily"), node.categoryIcon.fontFamily()}};
}

} // namespace

void ContainerProvider::getContainers()
{
    containerService().getAll(
        this, [this](ContainerService::Catalogue entries) { setCatalogue(std::move(entries)); });
}

void ContainerProvider::setCatalogue(std::vector<std::unique_ptr<ContainerModel>> entries)
{
    // 1. The new entries; the old ones live until every list has let go of them.
    std::vector<std::unique_ptr<ContainerModel>> previous =
        std::exchange(m_containers, std::move(entries));
    m_statusPass.catalogueReplaced(m_containers);
    m_pictures->assign(m_containers);

    // 2. The tree only grows.
    for (const auto &entry : m_containers) {
        for (const CategoryData &reference : entry->section)
            m_categories.add(reference);
    }
    rebuildCategoryTree();

    // 3.
    updateContainerStatus();

    // 4. Everything, sorted by name (character codes); ties keep catalogue order.
    QList<ContainerModel *> all;
    all.reserve(qsizetype(m_containers.size()));
    for (const auto &entry : m_containers)
        all.append(entry.get());
    // Sorted as positions, so each entry also learns its rank (the status pass
    // finds the displayed rows of changed entries by it).
    std::vector<int> order(m_containers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_containers[std::size_t(a)]->name < m_containers[std::size_t(b)]->name;
    });
    m_sortedByName.clear();
    m_sortedByName.reserve(all.size());
    m_sortedRank.assign(order.size(), 0);
    for (std::size_t r = 0; r < order.size(); ++r) {
        m_sortedByName.append(all[order[r]]);
        m_sortedRank[std::size_t(order[r])] = int(r);
    }
    m_sortedRanks.resize(m_sortedByName.size());
    std::iota(m_sortedRanks.begin(), m_sortedRanks.end(), 0);
    m_filterIndex.build(m_sortedByName);
    m_all.setEntries(all);
    m_displayed.setEntries(m_sortedByName, m_sortedRanks);
    // The cart list is a snapshot of the old entries; none of them is in the cart
    // of the new catalogue, and they are about to go.
    if (!previous.empty() && !m_cartList.entries().isEmpty()) {
        const QSet<ContainerModel *> current(all.cbegin(), all.cend());
        QList<ContainerModel *> kept;
        for (ContainerModel *entry : m_cartList.entries()) {
            if (current.contains(entry))
                kept.append(entry);
        }
        m_cartList.setEntries(kept);
    }
    previous.clear();

    // 5.-7.
    getFiltersData();
    assign(m_isLoading, false, &ContainerProvider::isLoadingChanged);
    notify();
    emit containersLoaded();
}

void ContainerProvider::rebuildCategoryTree()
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

ContainerModel *ContainerProvider::containerByName(const QString &name) const
{
    for (const auto &entry : m_containers) {
        if (entry->name == name)
            return entry.get();
    }
    return nullptr;
}

} // namespace corvane
