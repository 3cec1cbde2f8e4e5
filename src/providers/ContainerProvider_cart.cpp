// Cart membership and the status pass over every catalogue entry.
#include "providers/CartNames.h"
#include "providers/ContainerProvider.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <cstring>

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
        m_statusIndex.cartEdits.push_back(int(i));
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
        m_statusIndex.cartEdits.push_back(int(i));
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
    for (std::size_t i = 0; i < m_containers.size(); ++i) {
        ContainerModel *entry = m_containers[i].get();
        if (entry->inCart)
            m_statusIndex.cartEdits.push_back(int(i));
        entry->statusChanged |= entry->inCart || entry->selectedVersion.has_value();
        entry->inCart = false;
        entry->selectedVersion.reset();
    }
    m_cartList.setEntries({});
    cartStatusChanged();
    notify();
}

namespace {

// Two message lists with the same texts; texts shared with the last build
// compare by identity first.
bool sameTexts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString &x = a[i], &y = b[i];
        if (x.constData() != y.constData() && x != y)
            return false;
    }
    return true;
}

} // namespace

void ContainerProvider::updateContainerStatus()
{
    statusPass(true);
}

void ContainerProvider::statusPass(bool everyEntry)
{
    StatusIndex &index = m_statusIndex;
    if (index.size() != m_containers.size())
        index.build(m_containers);
    // Flags per name number: the device's lists cost one lookup per name they
    // hold (none for a list that did not change), and each entry reads its flags
    // by number, so the pass stays linear.
    enum : quint8 { Installed = 1, Processing = 2, Selected = 4 };
    enum : quint8 { InCartBit = 1, CompatibleBit = 2 };
    std::vector<quint8> flags(std::size_t(index.nameCount()), 0);
    const auto mark = [&](StatusIndex::Numbered &known, const QStringList &names, quint8 flag) {
        if (known.names.constData() != names.constData() || known.names.size() != names.size()) {
            known.ids.clear();
            for (const QString &name : names) {
                if (const int id = index.idOf(name); id >= 0)
                    known.ids.push_back(id);
            }
            known.names = names;
        }
        for (const int id : known.ids)
            flags[std::size_t(id)] |= flag;
    };
    mark(index.installed, m_installedContainers, Installed);
    mark(index.processing, m_processingContainers, Processing);

    // Support only ever turns false and reads nothing but the capabilities: with
    // the same list as the last pass over these entries, its result stands.
    const bool checkSupport = !m_deviceCapabilities.isEmpty() &&
                              (m_deviceCapabilities != m_lastStatusInputs.capabilities ||
                               m_lastStatusInputs.catalogue != m_catalogueGeneration ||
                               m_lastStatusInputs.index != index.generation());
    const std::size_t count = m_containers.size();
    std::vector<char> &lastCart = m_lastStatusInputs.cart;
    // Every entry is looked at after a new catalogue or index, new capabilities
    // or architectures; otherwise only those whose inputs changed.
    everyEntry = everyEntry || checkSupport || index.nameFlags.size() != flags.size() ||
                 lastCart.size() != count ||
                 m_lastStatusInputs.catalogue != m_catalogueGeneration ||
                 m_lastStatusInputs.index != index.generation() ||
                 m_deviceArchitectures != m_lastStatusInputs.architectures;

    // The cart: a pass over every entry reads each one's membership (and checks
    // that the index still describes it); a device message's pass reads only
    // the entries the cart operations changed since the last pass.
    std::vector<int> visit;
    visit.reserve(256);
    lastCart.resize(count);
    std::vector<int> &inCartCount = index.inCartCount;
    if (everyEntry) {
        std::fill(inCartCount.begin(), inCartCount.end(), 0);
        int inCart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const ContainerModel &f = *m_containers[i];
            // Entries edited after the load (names, conflicts, capabilities) make
            // the numbers stale: number them again and start over, once.
            if (!index.describes(i, f)) {
                index.build(m_containers);
                statusPass(true);
                return;
            }
            if (f.inCart) {
                ++inCartCount[std::size_t(index.nameId[i])];
                ++inCart;
            }
            lastCart[i] = f.inCart;
        }
        // A new catalogue arrives with an empty cart and runs this pass.
        assign(m_cartCount, inCart, &ContainerProvider::cartCountChanged);
    } else {
        for (const int i : std::as_const(index.cartEdits)) {
            const ContainerModel &f = *m_containers[std::size_t(i)];
            if (bool(lastCart[std::size_t(i)]) == f.inCart) // added and removed again
                continue;
            inCartCount[std::size_t(index.nameId[std::size_t(i)])] += f.inCart ? 1 : -1;
            lastCart[std::size_t(i)] = f.inCart;
            visit.push_back(i);
        }
    }
    index.cartEdits.clear();
    for (std::size_t n = 0; n < flags.size(); ++n) // no branch: the compiler vectorises it
        flags[n] |= quint8(inCartCount[n] > 0) * Selected;

    // The entries that read a name whose flags changed (eight names at a time).
    if (!everyEntry) {
        const std::size_t names = flags.size();
        for (std::size_t n = 0; n < names; n += 8) {
            const std::size_t block = std::min<std::size_t>(8, names - n);
            if (block == 8) {
                quint64 now, before;
                std::memcpy(&now, flags.data() + n, 8);
                std::memcpy(&before, index.nameFlags.data() + n, 8);
                if (now == before)
                    continue;
            }
            for (std::size_t m = n; m < n + block; ++m) {
                if (flags[m] == index.nameFlags[m])
                    continue;
                for (int r = index.readerStart[m]; r < index.readerStart[m + 1]; ++r)
                    visit.push_back(index.readers[std::size_t(r)]);
            }
        }
    }
    index.nameFlags.swap(flags);
    const std::vector<quint8> &now = index.nameFlags;

    // Which of the catalogue's capability texts the device offers (name match).
    std::vector<char> offered;
    if (checkSupport) {
        offered.assign(std::size_t(index.capabilities.size()), 0);
        QSet<QString> capabilities;
        for (const QString &capability : std::as_const(m_deviceCapabilities))
            capabilities.insert(cartNameKey(capability));
        for (qsizetype c = 0; c < index.capabilities.size(); ++c)
            offered[std::size_t(c)] = capabilities.contains(cartNameKey(index.capabilities[c]));
    }

    // The messages read only the device lists and the in-cart names, never the
    // flags set here, so one look at each entry gives the final result.
    std::vector<int> changedEntries;
    QStringList messages; // each entry's, built here and compared before it is stored
    messages.reserve(16);
    const auto update = [&](std::size_t i) {
        ContainerModel &f = *m_containers[i];
        // A walk over the changed entries alone has not checked them yet.
        if (!everyEntry && !index.describes(i, f))
            return false;
        bool changed = false;
        if (checkSupport && f.isSupported) {
            for (int k = index.capabilityStart[i]; k < index.capabilityStart[i + 1]; ++k) {
                const int capability = index.capabilityIds[std::size_t(k)];
                // Only ever to false: a later report does not make it supported again.
                if (capability >= 0 && !offered[std::size_t(capability)]) {
                    f.isSupported = false;
                    changed = true;
                    break;
                }
            }
        }
        const quint8 self = now[std::size_t(index.nameId[i])];
        if (f.isInstalled != bool(self & Installed) ||
            f.beingInstalled != bool(self & Processing)) {
            f.isInstalled = self & Installed;
            f.beingInstalled = self & Processing;
            changed = true;
        }

        // The entry's messages depend on its conflicts' flags and, in the cart,
        // on whether its architectures fit the device; when none of that changed
        // since its messages were built, they stand.
        const int firstConflict = index.conflictStart[i];
        const int endConflict = index.conflictStart[i + 1];
        bool sameInputs = true;
        bool anyMessage = f.inCart;
        for (int k = firstConflict; k < endConflict; ++k) {
            const quint8 other = now[std::size_t(index.conflictIds[std::size_t(k)])];
            anyMessage |= other != 0;
            quint8 &before = index.conflictFlags[std::size_t(k)];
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
        StatusIndex::Built &built = index.built[i];
        if (sameInputs && built.bits == bits && built.messages == f.statusMessages.constData() &&
            built.count == f.statusMessages.size()) {
            f.statusChanged |= changed;
            if (f.statusChanged)
                changedEntries.push_back(int(i));
            return true;
        }
        if (!anyMessage) {
            if (!f.statusMessages.isEmpty()) {
                f.statusMessages.clear(); // an unshared list keeps its storage
                changed = true;
            }
        } else {
            // Each text is made once and shared by every list that shows it.
            messages.clear();
            for (int k = firstConflict; k < endConflict; ++k) {
                const quint8 other = index.conflictFlags[std::size_t(k)];
                if (!other)
                    continue;
                // A conflict named twice gives its messages once (a message
                // names its conflict, so equal messages come from equal names).
                const int id = index.conflictIds[std::size_t(k)];
                bool repeated = false;
                for (int j = firstConflict; j < k && !repeated; ++j)
                    repeated = index.conflictIds[std::size_t(j)] == id;
                if (repeated)
                    continue;
                const QString &conflict = f.conflicts[k - firstConflict];
                QString *texts = &index.conflictTexts[std::size_t(k) * StatusIndex::kConflictKinds];
                if (other & Installed) {
                    if (texts[0].isNull())
                        texts[0] =
                            f.name % QLatin1String(" conflicts with installed package ") % conflict;
                    messages.append(texts[0]);
                }
                if (other & Processing) {
                    if (texts[1].isNull())
                        texts[1] = f.name % QLatin1String(" conflicts with package ") % conflict %
                                   QLatin1String(" currently being installed");
                    messages.append(texts[1]);
                }
                if (other & Selected) {
                    if (texts[2].isNull())
                        texts[2] =
                            f.name % QLatin1String(" conflicts with selected package ") % conflict;
                    messages.append(texts[2]);
                }
            }
            if (f.inCart && !(bits & CompatibleBit)) {
                QString &text = index.incompatibleTexts[i];
                if (text.isNull())
                    text = f.name % QLatin1String(" is not compatible with your device.");
                messages.append(text);
            }
            if (!sameTexts(messages, f.statusMessages)) {
                // Into the entry's own storage when nothing else shares it.
                QStringList &list = f.statusMessages;
                if (list.isDetached() && list.capacity() >= messages.size()) {
                    list.resize(messages.size());
                    std::copy(messages.cbegin(), messages.cend(), list.begin());
                } else {
                    list = QStringList(messages.cbegin(), messages.cend());
                }
                changed = true;
            }
        }
        built.messages = f.statusMessages.constData();
        built.count = f.statusMessages.size();
        built.bits = bits;
        f.statusChanged |= changed;
        if (f.statusChanged)
            changedEntries.push_back(int(i));
        return true;
    };

    if (everyEntry) {
        for (std::size_t i = 0; i < count; ++i)
            update(i);
    } else {
        // An entry may be listed more than once (its own name and a conflict).
        std::vector<char> seen(count, 0);
        for (const int i : visit) {
            if (std::exchange(seen[std::size_t(i)], 1) || update(std::size_t(i)))
                continue;
            index.build(m_containers);
            statusPass(true);
            return;
        }
    }

    rememberStatusInputs();
    // Nothing changed: no model has anything to tell.
    if (everyEntry) {
        if (!changedEntries.empty())
            publishStatusChanges();
    } else if (!changedEntries.empty()) {
        std::sort(changedEntries.begin(), changedEntries.end());
        publishStatusChanges(changedEntries);
    }
}

bool ContainerProvider::statusInputsChanged() const
{
    const StatusInputs &last = m_lastStatusInputs;
    // Unchanged lists share their data with the copies: comparing them is cheap.
    return last.catalogue != m_catalogueGeneration || last.cart.size() != m_containers.size() ||
           last.installed != m_installedContainers || last.processing != m_processingContainers ||
           last.capabilities != m_deviceCapabilities ||
           last.architectures != m_deviceArchitectures || !m_statusIndex.cartEdits.empty();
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
    for (const auto &entry : m_containers) {
        if (entry->statusChanged) // written only when set, so unchanged entries stay clean
            entry->statusChanged = false;
    }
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

    const std::vector<int> &rank = m_statusIndex.sortedRank;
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
