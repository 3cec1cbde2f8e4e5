// Cart membership and the status pass over every catalogue entry.
#include "providers/CartNames.h"
#include "providers/ContainerProvider.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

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
    for (const auto &entry : m_containers) {
        if (cartNameKey(entry->name) != key)
            continue;
        // Only this entry leaves; what it brought in stays, and so does its version.
        entry->inCart = false;
        entry->statusChanged = true;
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
    if (m_statusIndex.size() != m_containers.size())
        m_statusIndex.build(m_containers);
    // Flags per name number: the device's lists cost one lookup per name they
    // hold, and each entry reads its flags by number, so the pass stays linear.
    enum : quint8 { Installed = 1, Processing = 2, Selected = 4 };
    enum : quint8 { InCartBit = 1, CompatibleBit = 2 };
    std::vector<quint8> flags(std::size_t(m_statusIndex.nameCount()), 0);
    const auto mark = [&](const QStringList &names, quint8 flag) {
        for (const QString &name : names) {
            if (const int id = m_statusIndex.idOf(name); id >= 0)
                flags[std::size_t(id)] |= flag;
        }
    };
    mark(m_installedContainers, Installed);
    mark(m_processingContainers, Processing);
    int inCart = 0;
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        if (m_containers[i]->inCart) {
            flags[std::size_t(m_statusIndex.nameId[i])] |= Selected;
            ++inCart;
        }
    }
    // A new catalogue arrives with an empty cart and runs this pass.
    assign(m_cartCount, inCart, &ContainerProvider::cartCountChanged);

    // Which of the catalogue's capability texts the device offers (name match).
    std::vector<char> offered(std::size_t(m_statusIndex.capabilities.size()), 0);
    if (!m_deviceCapabilities.isEmpty()) {
        QSet<QString> capabilities;
        for (const QString &capability : std::as_const(m_deviceCapabilities))
            capabilities.insert(cartNameKey(capability));
        for (qsizetype c = 0; c < m_statusIndex.capabilities.size(); ++c)
            offered[std::size_t(c)] =
                capabilities.contains(cartNameKey(m_statusIndex.capabilities[c]));
    }

    // The messages read only the device lists and the in-cart names, never the
    // flags set here, so one walk gives the final result.
    // Support only ever turns false and reads nothing but the capabilities: with
    // the same list as the last pass over these entries, its result stands.
    const bool checkSupport = !m_deviceCapabilities.isEmpty() &&
                              (m_deviceCapabilities != m_lastStatusInputs.capabilities ||
                               m_lastStatusInputs.catalogue != m_catalogueGeneration ||
                               m_lastStatusInputs.index != m_statusIndex.generation());
    QStringList messages;
    int changedEntries = 0;
    m_lastStatusInputs.cart.resize(m_containers.size());
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        ContainerModel &f = *m_containers[i];
        // Entries edited after the load (names, conflicts, capabilities) make the
        // numbers stale: number them again and start over, once.
        if (!m_statusIndex.describes(i, f)) {
            m_statusIndex.build(m_containers);
            updateContainerStatus();
            return;
        }
        m_lastStatusInputs.cart[i] = f.inCart;
        bool changed = false;
        if (checkSupport && f.isSupported) {
            for (int k = m_statusIndex.capabilityStart[i]; k < m_statusIndex.capabilityStart[i + 1];
                 ++k) {
                const int capability = m_statusIndex.capabilityIds[std::size_t(k)];
                // Only ever to false: a later report does not make it supported again.
                if (capability >= 0 && !offered[std::size_t(capability)]) {
                    f.isSupported = false;
                    changed = true;
                    break;
                }
            }
        }
        const quint8 self = flags[std::size_t(m_statusIndex.nameId[i])];
        if (f.isInstalled != bool(self & Installed) ||
            f.beingInstalled != bool(self & Processing)) {
            f.isInstalled = self & Installed;
            f.beingInstalled = self & Processing;
            changed = true;
        }

        // The entry's messages depend on its conflicts' flags and, in the cart,
        // on whether its architectures fit the device; when none of that changed
        // since its messages were built, they stand.
        const int firstConflict = m_statusIndex.conflictStart[i];
        const int endConflict = m_statusIndex.conflictStart[i + 1];
        bool sameInputs = true;
        bool anyMessage = f.inCart;
        for (int k = firstConflict; k < endConflict; ++k) {
            const quint8 other = flags[std::size_t(m_statusIndex.conflictIds[std::size_t(k)])];
            anyMessage |= other != 0;
            quint8 &before = m_statusIndex.conflictFlags[std::size_t(k)];
            if (before != other) {
                before = other;
                sameInputs = false;
            }
        }
        quint8 bits = 0;
        if (f.inCart) {
            bits = InCartBit;
            for (const QString &architecture : std::as_const(m_deviceArchitectures)) {
                if (containsExact(f.arch, architecture)) {
                    bits |= CompatibleBit;
                    break;
                }
            }
        }
        StatusIndex::Built &built = m_statusIndex.built[i];
        if (sameInputs && built.bits == bits && built.messages == f.statusMessages.constData() &&
            built.count == f.statusMessages.size()) {
            f.statusChanged |= changed;
            changedEntries += f.statusChanged;
            continue;
        }
        if (!anyMessage) {
            if (!f.statusMessages.isEmpty()) {
                f.statusMessages = QStringList();
                changed = true;
            }
        } else {
            messages.clear();
            const auto add = [&messages](QString message) {
                if (!messages.contains(message))
                    messages.append(std::move(message));
            };
            for (int k = firstConflict; k < endConflict; ++k) {
                const quint8 other = m_statusIndex.conflictFlags[std::size_t(k)];
                if (!other)
                    continue;
                const QString &conflict = f.conflicts[k - firstConflict];
                if (other & Installed)
                    add(f.name % QLatin1String(" conflicts with installed package ") % conflict);
                if (other & Processing)
                    add(f.name % QLatin1String(" conflicts with package ") % conflict %
                        QLatin1String(" currently being installed"));
                if (other & Selected)
                    add(f.name % QLatin1String(" conflicts with selected package ") % conflict);
            }
            if (f.inCart && !(bits & CompatibleBit))
                add(f.name % QLatin1String(" is not compatible with your device."));
            if (messages != f.statusMessages) {
                f.statusMessages = messages;
                changed = true;
            }
        }
        built = {f.statusMessages.constData(), f.statusMessages.size(), bits};
        f.statusChanged |= changed;
        changedEntries += f.statusChanged;
    }

    rememberStatusInputs();
    // Nothing changed: no model has anything to tell.
    if (changedEntries > 0)
        publishStatusChanges();
}

bool ContainerProvider::statusInputsChanged() const
{
    const StatusInputs &last = m_lastStatusInputs;
    // Unchanged lists share their data with the copies: comparing them is cheap,
    // and a changed one means a pass, which checks the entries as it goes.
    if (last.catalogue != m_catalogueGeneration || last.cart.size() != m_containers.size() ||
        last.installed != m_installedContainers || last.processing != m_processingContainers ||
        last.capabilities != m_deviceCapabilities || last.architectures != m_deviceArchitectures)
        return true;
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        if (bool(last.cart[i]) != m_containers[i]->inCart ||
            !m_statusIndex.describes(i, *m_containers[i]))
            return true;
    }
    return false;
}

void ContainerProvider::rememberStatusInputs()
{
    StatusInputs &last = m_lastStatusInputs;
    last.catalogue = m_catalogueGeneration;
    last.installed = m_installedContainers;
    last.processing = m_processingContainers;
    last.capabilities = m_deviceCapabilities;
    last.architectures = m_deviceArchitectures;
    last.index = m_statusIndex.generation();
    // The in-cart flags were noted as the pass read them.
}

void ContainerProvider::publishStatusChanges()
{
    m_all.refreshChanged();
    m_displayed.refreshChanged();
    m_cartList.refreshChanged();
    for (const auto &entry : m_containers)
        entry->statusChanged = false;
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
