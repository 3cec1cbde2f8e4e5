#pragma once

#include "models/ContainerModel.h"

#include <QString>

namespace corvane {

// Cart operations, dependency resolution and the install list's duplicate test
// compare names loosely: lower case, blanks at both ends dropped.
inline QString cartNameKey(const QString &name)
{
    return name.trimmed().toLower();
}

// The part of an install text ("name:version") before its first colon, compared loosely.
inline QString installNameKey(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return cartNameKey(colon < 0 ? text : text.left(colon));
}

} // namespace corvane
