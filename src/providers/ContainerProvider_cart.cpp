// Cart membership and the status pass over every catalogue entry.
#include "providers/CartNames.h"
#include "providers/ContainerProvider.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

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
                archRecord(*entry, getSafeArchitecture(*entry));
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
    m_cartList.refreshStatus();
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
        const ContainerModelArchSpecific *record = archRecord(entry, getSafeArchitecture(entry));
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
    for (const auto &entry : m_containers) {
        if (cartNameKey(entry->name) != key)
            continue;
        // Only this entry leaves; what it brought in stays, and so does its version.
        entry->inCart = false;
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
    notify();
}

void ContainerProvider::clearCart()
{
    for (const auto &entry : m_containers) {
        entry->inCart = false;
        entry->selectedVersion.reset();
    }
    m_cartList.setEntries({});
    cartStatusChanged();
    notify();
}

void ContainerProvider::updateContainerStatus()
{
    // One table of what is known about each name, so every name costs one
    // lookup and the pass stays linear in the catalogue.
    enum : quint8 { Installed = 1, Processing = 2, Selected = 4 };
    QHash<QString, quint8> known;
    known.reserve(m_installedContainers.size() + m_processingContainers.size() + m_cartCount);
    for (const QString &name : std::as_const(m_installedContainers))
        known[name] |= Installed;
    for (const QString &name : std::as_const(m_processingContainers))
        known[name] |= Processing;
    int inCart = 0;
    for (const auto &entry : m_containers) {
        if (entry->inCart) {
            known[entry->name] |= Selected;
            ++inCart;
        }
    }
    // A new catalogue arrives with an empty cart and runs this pass.
    assign(m_cartCount, inCart, &ContainerProvider::cartCountChanged);
    QSet<QString> capabilities;
    for (const QString &capability : std::as_const(m_deviceCapabilities))
        capabilities.insert(cartNameKey(capability));
    // Entries repeat a few capability spellings: each is normalised once per pass.
    QHash<QString, bool> offered;
    const auto isOffered = [&](const QString &capability) {
        auto it = offered.constFind(capability);
        if (it == offered.cend())
            it = offered.insert(capability, capabilities.contains(cartNameKey(capability)));
        return *it;
    };

    // The messages read only the device lists and the in-cart names, never the
    // flags set here, so one walk gives the final result.
    QStringList messages;
    for (const auto &entry : m_containers) {
        ContainerModel &f = *entry;
        if (!capabilities.isEmpty()) {
            for (const QString &capability : std::as_const(f.capabilities)) {
                if (capability.isEmpty())
                    continue;
                // Only ever to false: a later report does not make it supported again.
                if (!isOffered(capability)) {
                    f.isSupported = false;
                    break;
                }
            }
        }
        const quint8 self = known.value(f.name);
        f.isInstalled = self & Installed;
        f.beingInstalled = self & Processing;

        messages.clear();
        const auto add = [&messages](QString message) {
            if (!messages.contains(message))
                messages.append(std::move(message));
        };
        for (const QString &conflict : std::as_const(f.conflicts)) {
            const quint8 other = known.value(conflict);
            if (other & Installed)
                add(f.name % QLatin1String(" conflicts with installed package ") % conflict);
            if (other & Processing)
                add(f.name % QLatin1String(" conflicts with package ") % conflict %
                    QLatin1String(" currently being installed"));
            if (other & Selected)
                add(f.name % QLatin1String(" conflicts with selected package ") % conflict);
        }
        if (f.inCart) {
            bool compatible = false;
            for (const QString &architecture : std::as_const(m_deviceArchitectures)) {
                if (f.arch.contains(architecture)) {
                    compatible = true;
                    break;
                }
            }
            if (!compatible)
                add(f.name % QLatin1String(" is not compatible with your device."));
        }
        // Most passes change nothing: keep the entry's list rather than churn memory.
        if (messages != f.statusMessages)
            f.statusMessages = messages;
    }

    m_all.refreshStatus();
    m_displayed.refreshStatus();
    m_cartList.refreshStatus();
}

void ContainerProvider::cartStatusChanged()
{
    int count = 0;
    for (const auto &entry : m_containers)
        count += entry->inCart ? 1 : 0;
    assign(m_cartCount, count, &ContainerProvider::cartCountChanged);
    m_all.refreshStatus();
    m_displayed.refreshStatus();
    m_cartList.refreshStatus();
}

} // namespace corvane
