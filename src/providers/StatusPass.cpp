#include "providers/StatusPass.h"

#include "providers/CartNames.h"

#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvane {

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

// One pass's working state.
struct StatusPass::Run
{
    Run(const Entries &entries, const DeviceLists &device, bool everyEntry)
        : entries(entries), device(device), everyEntry(everyEntry)
    {
    }
    const Entries &entries;
    const DeviceLists &device;
    bool everyEntry;
    bool checkSupport = false;
    std::vector<quint8> flags; // per name number: what the device and the cart say of it
    std::vector<int> visit;    // a partial pass: the entries to look at
    std::vector<char> offered; // per catalogue capability text: the device offers it
    QStringList messages;      // an entry's messages, built here and compared before stored
    Outcome outcome;
};

void StatusPass::catalogueReplaced(const Entries &entries)
{
    ++m_catalogueGeneration;
    m_index.build(entries);
}

bool StatusPass::inputsChanged(const Entries &entries, const DeviceLists &device) const
{
    // Unchanged lists share their data with the copies: comparing them is cheap.
    return m_last.catalogue != m_catalogueGeneration || m_last.cart.size() != entries.size() ||
           m_last.installed != device.installed || m_last.processing != device.processing ||
           m_last.capabilities != device.capabilities ||
           m_last.architectures != device.architectures || !m_index.cartEdits.empty();
}

StatusPass::Outcome StatusPass::run(const Entries &entries, const DeviceLists &device,
                                    bool everyEntry)
{
    if (m_index.size() != entries.size())
        m_index.build(entries);
    Run run{entries, device, everyEntry};
    run.flags = flagsOfDeviceLists(device);
    // Support only ever turns false and reads nothing but the capabilities: with
    // the same list as the last pass over these entries, its result stands.
    run.checkSupport =
        !device.capabilities.isEmpty() &&
        (device.capabilities != m_last.capabilities || m_last.catalogue != m_catalogueGeneration ||
         m_last.index != m_index.generation());
    run.everyEntry = run.everyEntry || wholePassNeeded(run, device);

    if (!readCart(run)) {
        // Entries edited after the load (names, conflicts, capabilities) make
        // the numbers stale: number them again and start over, once.
        m_index.build(entries);
        return this->run(entries, device, true);
    }
    for (std::size_t n = 0; n < run.flags.size(); ++n) // no branch: the compiler vectorises it
        run.flags[n] |= quint8(m_index.inCartCount[n] > 0) * Selected;
    if (!run.everyEntry)
        visitChangedNames(run);
    m_index.nameFlags.swap(run.flags);
    if (run.checkSupport)
        run.offered = offeredCapabilities(device);

    run.outcome.everyEntry = run.everyEntry;
    if (run.everyEntry) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            updateEntry(run, i);
    } else {
        // An entry may be listed more than once (its own name and a conflict).
        std::vector<char> seen(entries.size(), 0);
        for (const int i : run.visit) {
            if (std::exchange(seen[std::size_t(i)], 1) || updateEntry(run, std::size_t(i)))
                continue;
            m_index.build(entries);
            return this->run(entries, device, true);
        }
        std::sort(run.outcome.changed.begin(), run.outcome.changed.end());
    }
    remember(device);
    return std::move(run.outcome);
}

// Flags per name number: the device's lists cost one lookup per name they hold
// (none for a list that did not change), and each entry reads its flags by
// number, so the pass stays linear.
std::vector<quint8> StatusPass::flagsOfDeviceLists(const DeviceLists &device)
{
    std::vector<quint8> flags(std::size_t(m_index.nameCount()), 0);
    const auto mark = [&](StatusIndex::Numbered &known, const QStringList &names, quint8 flag) {
        if (known.names.constData() != names.constData() || known.names.size() != names.size()) {
            known.ids.clear();
            for (const QString &name : names) {
                if (const int id = m_index.idOf(name); id >= 0)
                    known.ids.push_back(id);
            }
            known.names = names;
        }
        for (const int id : known.ids)
            flags[std::size_t(id)] |= flag;
    };
    mark(m_index.installed, device.installed, Installed);
    mark(m_index.processing, device.processing, Processing);
    return flags;
}

// Every entry is looked at after a new catalogue or index, new capabilities or
// architectures; otherwise only those whose inputs changed.
bool StatusPass::wholePassNeeded(const Run &run, const DeviceLists &device) const
{
    return run.checkSupport || m_index.nameFlags.size() != run.flags.size() ||
           m_last.cart.size() != run.entries.size() || m_last.catalogue != m_catalogueGeneration ||
           m_last.index != m_index.generation() || device.architectures != m_last.architectures;
}

// A pass over every entry reads each one's membership (and checks that the
// index still describes it); a device message's pass reads only the entries
// the cart operations changed since the last pass. False: the index is stale.
bool StatusPass::readCart(Run &run)
{
    const std::size_t count = run.entries.size();
    std::vector<char> &lastCart = m_last.cart;
    std::vector<int> &inCartCount = m_index.inCartCount;
    lastCart.resize(count);
    if (run.everyEntry) {
        std::fill(inCartCount.begin(), inCartCount.end(), 0);
        int inCart = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const ContainerModel &f = *run.entries[i];
            if (!m_index.describes(i, f))
                return false;
            if (f.inCart) {
                ++inCartCount[std::size_t(m_index.nameId[i])];
                ++inCart;
            }
            lastCart[i] = f.inCart;
        }
        run.outcome.cartCount = inCart;
    } else {
        run.visit.reserve(256);
        for (const int i : std::as_const(m_index.cartEdits)) {
            const ContainerModel &f = *run.entries[std::size_t(i)];
            if (bool(lastCart[std::size_t(i)]) == f.inCart) // added and removed again
                continue;
            inCartCount[std::size_t(m_index.nameId[std::size_t(i)])] += f.inCart ? 1 : -1;
            lastCart[std::size_t(i)] = f.inCart;
            run.visit.push_back(i);
        }
    }
    m_index.cartEdits.clear();
    return true;
}

// The entries that read a name whose flags changed, eight names compared at a time.
void StatusPass::visitChangedNames(Run &run) const
{
    const std::vector<quint8> &flags = run.flags;
    const std::size_t names = flags.size();
    for (std::size_t n = 0; n < names; n += 8) {
        const std::size_t block = std::min<std::size_t>(8, names - n);
        if (block == 8) {
            quint64 now, before;
            std::memcpy(&now, flags.data() + n, 8);
            std::memcpy(&before, m_index.nameFlags.data() + n, 8);
            if (now == before)
                continue;
        }
        for (std::size_t m = n; m < n + block; ++m) {
            if (flags[m] == m_index.nameFlags[m])
                continue;
            for (int r = m_index.readerStart[m]; r < m_index.readerStart[m + 1]; ++r)
                run.visit.push_back(m_index.readers[std::size_t(r)]);
        }
    }
}

// Which of the catalogue's capability texts the device offers (name match).
std::vector<char> StatusPass::offeredCapabilities(const DeviceLists &device) const
{
    std::vector<char> offered(std::size_t(m_index.capabilities.size()), 0);
    QSet<QString> capabilities;
    for (const QString &capability : device.capabilities)
        capabilities.insert(cartNameKey(capability));
    for (qsizetype c = 0; c < m_index.capabilities.size(); ++c)
        offered[std::size_t(c)] = capabilities.contains(cartNameKey(m_index.capabilities[c]));
    return offered;
}

// One entry's status. The messages read only the device lists and the in-cart
// names, never the flags set here, so one look at each entry gives the final
// result. False: the index no longer describes the entry.
bool StatusPass::updateEntry(Run &run, std::size_t i)
{
    ContainerModel &f = *run.entries[i];
    // A walk over the changed entries alone has not checked them yet.
    if (!run.everyEntry && !m_index.describes(i, f))
        return false;
    bool changed = false;
    if (run.checkSupport && f.isSupported) {
        for (int k = m_index.capabilityStart[i]; k < m_index.capabilityStart[i + 1]; ++k) {
            const int capability = m_index.capabilityIds[std::size_t(k)];
            // Only ever to false: a later report does not make it supported again.
            if (capability >= 0 && !run.offered[std::size_t(capability)]) {
                f.isSupported = false;
                changed = true;
                break;
            }
        }
    }
    const std::vector<quint8> &now = m_index.nameFlags;
    const quint8 self = now[std::size_t(m_index.nameId[i])];
    if (f.isInstalled != bool(self & Installed) || f.beingInstalled != bool(self & Processing)) {
        f.isInstalled = self & Installed;
        f.beingInstalled = self & Processing;
        changed = true;
    }

    // The entry's messages depend on its conflicts' flags and, in the cart, on
    // whether its architectures fit the device.
    bool sameInputs = true;
    for (int k = m_index.conflictStart[i]; k < m_index.conflictStart[i + 1]; ++k) {
        const quint8 other = now[std::size_t(m_index.conflictIds[std::size_t(k)])];
        if (std::exchange(m_index.conflictFlags[std::size_t(k)], other) != other)
            sameInputs = false;
    }
    quint8 bits = 0;
    if (f.inCart) {
        bits = InCartBit;
        for (const QString &architecture : run.device.architectures) {
            if (containsExact(f.arch, architecture)) {
                bits |= CompatibleBit;
                break;
            }
        }
    }
    changed |= updateMessages(run, i, bits, sameInputs);
    f.statusChanged |= changed;
    if (f.statusChanged)
        run.outcome.changed.push_back(int(i));
    return true;
}

// Builds the entry's messages again unless nothing they read changed since
// they were built; true when they changed.
bool StatusPass::updateMessages(Run &run, std::size_t i, quint8 bits, bool sameInputs)
{
    ContainerModel &f = *run.entries[i];
    StatusIndex::Built &built = m_index.built[i];
    if (sameInputs && built.bits == bits && built.messages == f.statusMessages.constData() &&
        built.count == f.statusMessages.size())
        return false;

    const int firstConflict = m_index.conflictStart[i];
    const int endConflict = m_index.conflictStart[i + 1];
    bool anyMessage = f.inCart;
    for (int k = firstConflict; k < endConflict && !anyMessage; ++k)
        anyMessage = m_index.conflictFlags[std::size_t(k)] != 0;

    bool changed = false;
    if (!anyMessage) {
        if (!f.statusMessages.isEmpty()) {
            f.statusMessages.clear(); // an unshared list keeps its storage
            changed = true;
        }
    } else {
        // Each text is made once and shared by every list that shows it.
        QStringList &messages = run.messages;
        messages.clear();
        for (int k = firstConflict; k < endConflict; ++k) {
            const quint8 other = m_index.conflictFlags[std::size_t(k)];
            if (!other)
                continue;
            // A conflict named twice gives its messages once (a message names
            // its conflict, so equal messages come from equal names).
            const int id = m_index.conflictIds[std::size_t(k)];
            bool repeated = false;
            for (int j = firstConflict; j < k && !repeated; ++j)
                repeated = m_index.conflictIds[std::size_t(j)] == id;
            if (repeated)
                continue;
            const QString &conflict = f.conflicts[k - firstConflict];
            QString *texts = &m_index.conflictTexts[std::size_t(k) * StatusIndex::kConflictKinds];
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
            QString &text = m_index.incompatibleTexts[i];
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
    return changed;
}

void StatusPass::remember(const DeviceLists &device)
{
    m_last.catalogue = m_catalogueGeneration;
    m_last.installed = device.installed;
    m_last.processing = device.processing;
    m_last.capabilities = device.capabilities;
    m_last.architectures = device.architectures;
    m_last.index = m_index.generation();
    // The in-cart flags were noted as the pass read them.
}

} // namespace corvane
