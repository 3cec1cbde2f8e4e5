#pragma once

#include "models/ContainerModel.h"
#include "providers/StatusIndex.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace corvane {

// Works out every catalogue entry's status from the device's lists and the
// cart: support, installed, being installed and the messages. It keeps what the
// last pass read, so a device message touches only the entries whose inputs changed.
class StatusPass
{
public:
    using Entries = std::vector<std::unique_ptr<ContainerModel>>;

    // What the device reported, as the store holds it.
    struct DeviceLists
    {
        const QStringList &installed;
        const QStringList &processing;
        const QStringList &capabilities;
        const QStringList &architectures;
    };

    struct Outcome
    {
        bool everyEntry = false;
        std::vector<int> changed; // catalogue positions whose status changed, ascending
        int cartCount = -1;       // entries in the cart, when the pass counted them
    };

    // A new catalogue: the next pass numbers the names again and reads every entry.
    void catalogueReplaced(const Entries &entries);
    // The cart operations changed this entry's membership.
    void cartEdited(int position) { m_index.cartEdits.push_back(position); }
    // Whether anything the pass reads differs from what the last pass read.
    bool inputsChanged(const Entries &entries, const DeviceLists &device) const;
    // `everyEntry` looks at all entries; otherwise the pass trusts that names,
    // conflicts and capabilities are as the last pass left them and that the
    // cart changed only through cartEdited().
    Outcome run(const Entries &entries, const DeviceLists &device, bool everyEntry);

private:
    struct Run;
    enum : quint8 { Installed = 1, Processing = 2, Selected = 4 };
    enum : quint8 { InCartBit = 1, CompatibleBit = 2 };

    std::vector<quint8> flagsOfDeviceLists(const DeviceLists &device);
    bool wholePassNeeded(const Run &run, const DeviceLists &device) const;
    bool readCart(Run &run);
    void visitChangedNames(Run &run) const;
    std::vector<char> offeredCapabilities(const DeviceLists &device) const;
    bool updateEntry(Run &run, std::size_t i);
    bool updateMessages(Run &run, std::size_t i, quint8 bits, bool sameInputs);
    void remember(const DeviceLists &device);

    StatusIndex m_index;
    quint64 m_catalogueGeneration = 1;
    // What the last pass read: a device message that changes none of it needs no pass.
    struct Inputs
    {
        quint64 catalogue = 0;
        quint64 index = 0;
        QStringList installed, processing, capabilities, architectures;
        std::vector<char> cart;
    };
    Inputs m_last;
};

} // namespace corvane
