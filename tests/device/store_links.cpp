// Test-only stand-ins for the store's status pass and filter chain, which are
// defined with the cart and catalogue code. Weak: the real ones win when linked.
#include "StoreLinks.h"
#include "providers/ContainerProvider.h"

StoreLinkCalls &storeLinkCalls()
{
    static StoreLinkCalls calls;
    return calls;
}

namespace corvane {

[[gnu::weak]] void ContainerProvider::updateContainerStatus()
{
    storeLinkCalls().active = true;
    ++storeLinkCalls().statusPasses;
    storeLinkCalls().order.append(QStringLiteral("status"));
}

[[gnu::weak]] void ContainerProvider::applyFilters()
{
    storeLinkCalls().active = true;
    ++storeLinkCalls().filterRuns;
    storeLinkCalls().order.append(QStringLiteral("filters"));
    notify();
}

} // namespace corvane
