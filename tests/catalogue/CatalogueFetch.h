#pragma once

#include "services/ContainerService.h"

#include <QObject>
#include <QTest>

// The service's answers, waited for as a screen would get them.
namespace fixtures {

inline corvane::ContainerService::Catalogue fetchCatalogue(corvane::ContainerService &service,
                                                           int timeoutMs)
{
    corvane::ContainerService::Catalogue result;
    bool done = false;
    QObject context;
    service.getAll(&context, [&](corvane::ContainerService::Catalogue entries) {
        result = std::move(entries);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        qWarning("getAll did not finish");
    return result;
}

inline QString fetchBuildNumber(corvane::ContainerService &service, int timeoutMs)
{
    QString result;
    bool done = false;
    QObject context;
    service.getBuildnumber(&context, [&](const QString &buildNumber) {
        result = buildNumber;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        qWarning("getBuildnumber did not finish");
    return result;
}

} // namespace fixtures
