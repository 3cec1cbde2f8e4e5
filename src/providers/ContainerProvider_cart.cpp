// Cart membership, and the status pass's results handed to the list models.
#include "providers/CartNames.h"
#include "providers/ContainerProvider.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>

#include <utility>
#include <vector>

namespace corvane {

QString ContainerProvider::getSafeArchitecture(const ContainerModel &entry) const
{
    if (!m_deviceArchitectures.isEmpty())
        return m_deviceArchitectures.constFirst();
    if (!entry.archSpecific.isEmpty())
        return entry.archSpecific.constFirst().first;
    // An entry without per-architecture records still names its architectures.
    return entry.arch.isEmpty() ? QString() : entry.arch.constFirst();
}

QString ContainerProvider::safeArchitectureOf(const QString &name) const
{
    const QString key = cartNameKey(name);
    for (const auto &entry : m_containers) {
        if (cartNameKey(entry->name) == key)
            return getSafeArchitecture(*entry);
    }
    return {};
}

QStringList ContainerProvider::safeArchVersionsOf(const QString &name) const
{
    const QString key = cartNameKey(name);
    for (const auto &entry : m_containers) {
        if (cartNameKey(entry->name) == key) {
            const ContainerModelArchSpecific *record =
                entry->getArchSpecific(getSafeArchitecture(*entry));
            return record ? record->versions : QStringList();
        }
    }
    return {};
}

void ContainerProvider::setSelectedVersion(int cartRow, const QString &version)
{
    ContainerModel *entry = m_cartList.at(cartRow);
    if (!entry)
        return;
    entry->selectedVersion = version;
    entry->statusChanged = true;
    publishStatusChanges();
}

void ContainerProvider::refreshCartFacts()
{
    // The plan walks the catalogue: with nothing in the cart list there is no plan to make.
    const bool empty = m_cartList.entries().isEmpty();
    const bool wasEnabled = installEnabled();
    assign(m_installable, !empty && cartHasInstallable(), &ContainerProvider::installableChanged);
    assign(m_cartMessages, empty ? QStringList() : cartStatusMessages(),
           &ContainerProvider::cartMessagesChanged);
    assign(m_planLines, empty ? QVariantList() : installPlanLines(),
           &ContainerProvider::planLinesChanged);
    if (installEnabled() != wasEnabled)
        emit installEnabledChanged();
}

bool ContainerProvider::cartHasInstallable() const
{
    for (const ContainerModel *entry : m_cartList.entries()) {
        if (entry->inCart && !entry->isInstalled && entry->isSupported &&
            entry->statusMessages.isEmpty())
            return true;
    }
    return false;
}

QStringList ContainerProvider::cartStatusMessages() const
{
    QStringList messages;
    for (const ContainerModel *entry : m_cartList.entries())
        messages += entry->statusMessages;
    return messages;
}

void ContainerProvider::addToCart(const QString &name)
{
    const QString key = cartNameKey(name);
    const QSet<QString> installed(m_installedContainers.cbegin(), m_installedContainers.cend());
    // By index: the walk goes on after the recursive calls, over the same list.
    for (size_t i = 0; i < m_containers.size(); ++i) {
        ContainerModel &entry = *m_containers[i];
        if (entry.inCart || installed.contains(entry.name) || cartNameKey(entry.name) != key)
            continue;
        entry.inCart = true;
        entry.statusChanged = true;
        m_statusPass.cartEdited(int(i));
        const ContainerModelArchSpecific *record =
            entry.getArchSpecific(getSafeArchitecture(entry));
        entry.selectedVersion = record && record->versions.contains(m_deviceVersion)
                                    ? m_deviceVersion
                                    : QStringLiteral("latest");
        // Depth first; a cycle ends because an entry already in the cart is skipped.
        const QStringList dependencies = entry.mandatoryDependencies;
        for (const QString &dependency : dependencies)
            addToCart(dependency);
    }
    cartStatusChanged();
    notify();
}

void ContainerProvider::removeFromCartByName(const QString &name)
{
    const QString key = cartNameKey(name);
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        ContainerModel *entry = m_containers[i].get();
        if (cartNameKey(entry->name) != key)
            continue;
        // Only this entry leaves; what it brought in stays, and so does its version.
        entry->inCart = false;
        entry->statusChanged = true;
        m_statusPass.cartEdited(int(i));
        cartStatusChanged();
        refreshCart();
        notify();
        return;
    }
    notify();
}

void ContainerProvider::refreshCart()
{
    QList<ContainerModel *> cart;
    for (const auto &entry : m_containers) {
        if (entry->inCart)
            cart.append(entry.get());
    }
    m_cartList.setEntries(cart);
    // What the cart screen shows is worked out from statuses that follow the cart.
    updateContainerStatus();
    refreshCartFacts();
    notify();
}

void ContainerProvider::clearCart()
{
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        ContainerModel *entry = m_containers[i].get();
        if (entry->inCart)
            m_statusPass.cartEdited(int(i));
        entry->statusChanged |= entry->inCart || entry->selectedVersion.has_value();
        entry->inCart = false;
        entry->selectedVersion.reset();
    }
    m_cartList.setEntries({});
    cartStatusChanged();
    notify();
}

void ContainerProvider::updateContainerStatus()
{
    statusPass(true);
}

void ContainerProvider::statusPass(bool everyEntry)
{
    const StatusPass::Outcome outcome = m_statusPass.run(m_containers, deviceLists(), everyEntry);
    // A new catalogue arrives with an empty cart and runs a whole pass.
    if (outcome.cartCount >= 0)
        assign(m_cartCount, outcome.cartCount, &ContainerProvider::cartCountChanged);
    // Nothing changed: no model has anything to tell.
    if (outcome.changed.empty())
        return;
    if (outcome.everyEntry)
        publishStatusChanges();
    else
        publishStatusChanges(outcome.changed);
}

void ContainerProvider::publishStatusChanges()
{
    m_all.refreshChanged();
    m_displayed.refreshChanged();
    m_cartList.refreshChanged();
    for (const auto &entry : m_containers) {
        if (entry->statusChanged) // written only when set, so unchanged entries stay clean
            entry->statusChanged = false;
    }
    emit statusesChanged();
    refreshCartFacts();
}

void ContainerProvider::publishStatusChanges(const std::vector<int> &changed)
{
    // The whole list is in catalogue order and the displayed one keeps ranks in
    // the order by name, so their rows are found without a walk; a list that is
    // neither is walked.
    bool inOrder = m_all.count() == int(m_containers.size());
    for (std::size_t k = 0; inOrder && k < changed.size(); ++k)
        inOrder = m_all.at(changed[k]) == m_containers[std::size_t(changed[k])].get();
    if (inOrder)
        m_all.refreshChanged(changed);
    else
        m_all.refreshChanged();

    const std::vector<int> &rank = m_sortedRank;
    if (m_displayed.hasRanks() && rank.size() == m_containers.size()) {
        std::vector<int> rows;
        rows.reserve(changed.size());
        for (const int i : changed) {
            if (const int row = m_displayed.rowOfRank(rank[std::size_t(i)]); row >= 0)
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        m_displayed.refreshChanged(rows);
    } else {
        m_displayed.refreshChanged();
    }
    m_cartList.refreshChanged(); // a few rows
    for (const int i : changed)
        m_containers[std::size_t(i)]->statusChanged = false;
    emit statusesChanged();
    refreshCartFacts();
}

void ContainerProvider::cartStatusChanged()
{
    int count = 0;
    for (const auto &entry : m_containers)
        count += entry->inCart ? 1 : 0;
    assign(m_cartCount, count, &ContainerProvider::cartCountChanged);
    publishStatusChanges();
}

} // namespace corvane
