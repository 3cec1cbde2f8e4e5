/*
 * Turns the service's callback answers into plain return values for tests. Both fetch functions
 * start a request, then keep the event loop running until the callback has filled a local result
 * or the timeout runs out. The name helpers reduce a catalogue to its entry names in order, so
 * that a fetched list can be compared with the one parsed from assets/data.json in the source
 * tree.
 */
#pragma once

#include "models/ContainerModel.h"
#include "services/ContainerService.h"

#include <QFile>
#include <QObject>
#include <QStringList>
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
    // A timeout only warns: the caller then gets the default-constructed result and has no other
    // sign of it.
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

inline QStringList names(const corvane::ContainerService::Catalogue &entries)
{
    QStringList out;
    for (const auto &entry : entries)
        out.append(entry->name);
    return out;
}

// The names of the catalogue shipped with the launcher.
inline QStringList shippedNames()
{
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/assets/data.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    return names(corvane::ContainerService::parseCatalogue(file.readAll().toStdString(), &error));
}

} // namespace fixtures
