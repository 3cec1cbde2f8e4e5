#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace corvane {

// What pressing Install would do with the cart as it is now. `onInstall` sends
// exactly `installList()`, and the cart screen shows the same plan beforehand.
struct InstallPlan
{
    // One per-architecture terms map with "name" set to the container's name.
    using TermsRecord = QList<std::pair<QString, QString>>;

    struct Step
    {
        QString name;
        QString version;
        QStringList reasons; // "requested", "required by X", in the order found
        QString text() const { return name + QLatin1Char(':') + version; }
    };
    struct PassedOver
    {
        QString name;
        QString reason;
    };

    QList<Step> steps;            // in the order they are sent
    QList<PassedOver> passedOver; // cart entries that send nothing, in cart order
    QList<TermsRecord> terms;     // to be accepted before anything is sent
    QString refusal;              // non-empty: nothing is sent, this warning is shown

    // As the cart screen lists it: each {"text", "kind"}, kind "send", "skip" or "refusal".
    QVariantList lines() const;

    QStringList installList() const
    {
        QStringList list;
        list.reserve(steps.size());
        for (const Step &step : steps)
            list.append(step.text());
        return list;
    }
};

} // namespace corvane
