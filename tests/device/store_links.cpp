// Test-only stand-ins for the store's status pass and filter chain, which are
// defined with the cart and catalogue code. Weak: the real ones win when linked.
#include "StoreLinks.h"
#include "providers/ContainerProvider.h"

StoreLinkCalls &storeLinkCalls()
{
    static StoreLinkCalls calls;
    return calls;
}

static void record(const char *what)
{
    auto &order = storeLinkCalls().order;
    if (order.size() >= 64) // the soak harness links these too: keep it bounded
        order.removeFirst();
    order.append(QString::fromLatin1(what));
}

namespace corvane {

[[gnu::weak]] void ContainerProvider::updateContainerStatus()
{
    storeLinkCalls().active = true;
    ++storeLinkCalls().statusPasses;
    record("status");
}

[[gnu::weak]] void ContainerProvider::applyFilters()
{
    storeLinkCalls().active = true;
    ++storeLinkCalls().filterRuns;
    record("filters");
    notify();
}

} // namespace corvane
