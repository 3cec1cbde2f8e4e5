// Cart membership, and the status pass's results handed to the list models.
#include "providers/Cart.h"

#include "providers/CartNames.h"
#include "providers/Catalogue.h"
#include "providers/Device.h"

#include <QSet>

#include <algorithm>

namespace corvane {

Cart::Cart(Catalogue &catalogue, Device &device, Notices &notices, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_device(device), m_notices(notices), m_list(this)
{
    connect(&catalogue, &Catalogue::entriesReplaced, this, &Cart::adoptCatalogue);
    // Install needs an authenticated device as well as something to install.
    connect(&device, &Device::authenticatedChanged, this, [this] {
        if (m_installable)
            emit installEnabledChanged();
    });
}

bool Cart::installEnabled() const
{
    return m_installable && m_device.authenticated();
}

StatusPass::DeviceLists Cart::deviceLists() const
{
    return {m_device.installedContainers(), m_device.processingContainers(),
            m_device.deviceCapabilities(), m_device.deviceArchitectures()};
}

namespace {

QString safeArchitecture(const ContainerModel &entry, const QStringList &deviceArchitectures)
{
    if (!deviceArchitectures.isEmpty())
        return deviceArchitectures.constFirst();
    if (!entry.archSpecific.isEmpty())
        return entry.archSpecific.constFirst().first;
    // An entry without per-architecture records still names its architectures.
    return entry.arch.isEmpty() ? QString() : entry.arch.constFirst();
}

} // namespace

QString Cart::getSafeArchitecture(const ContainerModel &entry) const
{
    return safeArchitecture(entry, m_device.deviceArchitectures());
}

QString Cart::safeArchitectureOf(const QString &name) const
{
    const QString key = cartNameKey(name);
    for (const auto &entry : m_catalogue.containers()) {
        if (cartNameKey(entry->name) == key)
            return getSafeArchitecture(*entry);
    }
    return {};
}

QStringList Cart::versionsOffered(const QString &name, const QStringList &deviceArchitectures) const
{
    const QString key = cartNameKey(name);
    for (const auto &entry : m_catalogue.containers()) {
        if (cartNameKey(entry->name) == key) {
            const ContainerModelArchSpecific *record =
                entry->getArchSpecific(safeArchitecture(*entry, deviceArchitectures));
            return record ? record->versions : QStringList();
        }
    }
    return {};
}

void Cart::setSelectedVersion(int cartRow, const QString &version)
{
    ContainerModel *entry = m_list.at(cartRow);
    if (!entry)
        return;
    entry->selectedVersion = version;
    entry->statusChanged = true;
    publishStatusChanges();
}

void Cart::addToCart(const QString &name)
{
    const QString key = cartNameKey(name);
    const QStringList &installedList = m_device.installedContainers();
    const QSet<QString> installed(installedList.cbegin(), installedList.cend());
    const QString &deviceVersion = m_device.deviceVersion();
    const auto &entries = m_catalogue.containers();
    // By index: the walk goes on after the recursive calls, over the same list.
    for (size_t i = 0; i < entries.size(); ++i) {
        ContainerModel &entry = *entries[i];
        if (entry.inCart || installed.contains(entry.name) || cartNameKey(entry.name) != key)
            continue;
        entry.inCart = true;
        entry.statusChanged = true;
        m_statusPass.cartEdited(int(i));
        const ContainerModelArchSpecific *record =
            entry.getArchSpecific(getSafeArchitecture(entry));
        entry.selectedVersion = record && record->versions.contains(deviceVersion)
                                    ? deviceVersion
                                    : QStringLiteral("latest");
        // Depth first; a cycle ends because an entry already in the cart is skipped.
        const QStringList dependencies = entry.mandatoryDependencies;
        for (const QString &dependency : dependencies)
            addToCart(dependency);
    }
    membershipChanged();
    emit notified();
}

void Cart::removeFromCartByName(const QString &name)
{
    const QString key = cartNameKey(name);
    const auto &entries = m_catalogue.containers();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ContainerModel *entry = entries[i].get();
        if (cartNameKey(entry->name) != key)
            continue;
        // Only this entry leaves; what it brought in stays, and so does its version.
        entry->inCart = false;
        entry->statusChanged = true;
        m_statusPass.cartEdited(int(i));
        membershipChanged();
        refreshCart();
        emit notified();
        return;
    }
    emit notified();
}

void Cart::refreshCart()
{
    QList<ContainerModel *> cart;
    for (const auto &entry : m_catalogue.containers()) {
        if (entry->inCart)
            cart.append(entry.get());
    }
    m_list.setEntries(cart);
    // What the cart screen shows is worked out from statuses that follow the cart.
    if (!statusPass(true))
        refreshFacts();
    emit notified();
}

void Cart::clearCart()
{
    const auto &entries = m_catalogue.containers();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ContainerModel *entry = entries[i].get();
        if (entry->inCart)
            m_statusPass.cartEdited(int(i));
        entry->statusChanged |= entry->inCart || entry->selectedVersion.has_value();
        entry->inCart = false;
        entry->selectedVersion.reset();
    }
    m_list.setEntries({});
    membershipChanged();
    emit notified();
}

void Cart::updateContainerStatus()
{
    statusPass(true);
}

void Cart::deviceStateChanged()
{
    // A message that leaves everything the pass reads as it was changes no status.
    if (!m_statusPass.inputsChanged(m_catalogue.containers(), deviceLists()))
        return;
    // The plan also reads the installed list, for dependencies outside the catalogue.
    if (!statusPass(false))
        refreshFacts();
}

void Cart::adoptCatalogue()
{
    m_statusPass.catalogueReplaced(m_catalogue.containers());
    updateContainerStatus();
    // The cart list is a snapshot of the old entries. Those the new catalogue
    // took over in place stay (with its texts); the others are about to go.
    if (!m_list.entries().isEmpty()) {
        QSet<const ContainerModel *> current;
        for (const auto &entry : m_catalogue.containers())
            current.insert(entry.get());
        QList<ContainerModel *> kept;
        for (ContainerModel *entry : m_list.entries()) {
            if (current.contains(entry))
                kept.append(entry);
        }
        m_list.setEntries(kept);
        m_list.refreshAll();
        refreshFacts();
    }
}

bool Cart::statusPass(bool everyEntry)
{
    const StatusPass::Outcome outcome =
        m_statusPass.run(m_catalogue.containers(), deviceLists(), everyEntry);
    // A new catalogue arrives with an empty cart and runs a whole pass.
    if (outcome.cartCount >= 0 && outcome.cartCount != m_count) {
        m_count = outcome.cartCount;
        emit countChanged();
    }
    // Nothing changed: no model has anything to tell.
    if (outcome.changed.empty())
        return false;
    if (outcome.everyEntry)
        publishStatusChanges();
    else
        publishStatusChanges(outcome.changed);
    return true;
}

void Cart::membershipChanged()
{
    int count = 0;
    for (const auto &entry : m_catalogue.containers())
        count += entry->inCart ? 1 : 0;
    if (count != m_count) {
        m_count = count;
        emit countChanged();
    }
    publishStatusChanges();
}

void Cart::publishStatusChanges()
{
    m_catalogue.containersModel()->refreshChanged();
    m_catalogue.displayedModel()->refreshChanged();
    m_list.refreshChanged();
    for (const auto &entry : m_catalogue.containers()) {
        if (entry->statusChanged) // written only when set, so unchanged entries stay clean
            entry->statusChanged = false;
    }
    emit statusesChanged();
    refreshFacts();
}

void Cart::publishStatusChanges(const std::vector<int> &changed)
{
    const auto &entries = m_catalogue.containers();
    ContainerListModel &all = *m_catalogue.containersModel();
    ContainerFilterModel &displayed = *m_catalogue.displayedModel();
    // The whole list is in catalogue order and the displayed one keeps ranks in
    // the order by name, so their rows are found without a walk; a list that is
    // neither is walked.
    bool inOrder = all.count() == int(entries.size());
    for (std::size_t k = 0; inOrder && k < changed.size(); ++k)
        inOrder = all.at(changed[k]) == entries[std::size_t(changed[k])].get();
    if (inOrder)
        all.refreshChanged(changed);
    else
        all.refreshChanged();

    const std::vector<int> &rank = m_catalogue.sortedRank();
    if (displayed.hasRanks() && rank.size() == entries.size()) {
        std::vector<int> rows;
        rows.reserve(changed.size());
        for (const int i : changed) {
            if (const int row = displayed.rowOfRank(rank[std::size_t(i)]); row >= 0)
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        displayed.refreshChanged(rows);
    } else {
        displayed.refreshChanged();
    }
    m_list.refreshChanged(); // a few rows
    for (const int i : changed)
        entries[std::size_t(i)]->statusChanged = false;
    emit statusesChanged();
    refreshFacts();
}

void Cart::refreshFacts()
{
    // The plan walks the catalogue: with nothing in the cart list there is no plan to make.
    const bool empty = m_list.entries().isEmpty();
    bool installable = false;
    QStringList messages;
    for (const ContainerModel *entry : m_list.entries()) {
        installable |= entry->inCart && !entry->isInstalled && entry->isSupported &&
                       entry->statusMessages.isEmpty();
        messages += entry->statusMessages;
    }
    const QVariantList lines = empty ? QVariantList() : planInstall().lines();
    const bool wasEnabled = installEnabled();
    if (installable != m_installable) {
        m_installable = installable;
        emit installableChanged();
    }
    if (messages != m_messages) {
        m_messages = messages;
        emit messagesChanged();
    }
    if (lines != m_planLines) {
        m_planLines = lines;
        emit planLinesChanged();
    }
    if (installEnabled() != wasEnabled)
        emit installEnabledChanged();
}

} // namespace corvane
