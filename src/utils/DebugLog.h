#pragma once

#include <QString>

namespace corvane {

// The launcher's fixed debug lines ("MQTT::Connected", "Reset Timer", ...):
// one plain line each on the debug console, no level or category prefix.
void debugLine(const QString &line);

inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace corvane
