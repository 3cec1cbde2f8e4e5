#pragma once

#include <QStringList>

// What the stand-ins of store_links.cpp saw. `active` stays false once the real
// status pass and filter chain are linked in; tests then skip the call counts.
struct StoreLinkCalls
{
    bool active = false;
    int statusPasses = 0;
    int filterRuns = 0;
    QStringList order;
};
StoreLinkCalls &storeLinkCalls();
