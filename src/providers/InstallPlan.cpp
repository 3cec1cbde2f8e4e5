/*
 * Turns a plan into text and kind maps for display. A refusal replaces the whole list with one
 * line; otherwise the steps come first in sending order, followed by the passed-over entries, and
 * a plan with neither gives an empty list.
 */
#include "providers/InstallPlan.h"

#include <QVariantMap>

namespace corvane {

QVariantList InstallPlan::lines() const
{
    const auto line = [](const QString &text, const char *kind) {
        return QVariantMap{{QStringLiteral("text"), text},
                           {QStringLiteral("kind"), QString::fromLatin1(kind)}};
    };
    QVariantList lines;
    if (!refusal.isEmpty()) {
        lines.append(line(QStringLiteral("Nothing can be sent: ") + refusal, "refusal"));
        return lines;
    }
    for (const InstallPlan::Step &step : steps)
        lines.append(
            line(step.text() + QStringLiteral(" \u2014 ") + step.reasons.join(QStringLiteral(", ")),
                 "send"));
    for (const InstallPlan::PassedOver &skipped : passedOver)
        lines.append(
            line(skipped.name + QStringLiteral(" \u2014 passed over: ") + skipped.reason, "skip"));
    return lines;
}

} // namespace corvane
