/*
 * Writes one line to Qt's debug output, without added quotes.
 */
#include "utils/DebugLog.h"

#include <QDebug>

namespace corvane {

void debugLine(const QString &line)
{
    qDebug().noquote() << line;
}

} // namespace corvane
