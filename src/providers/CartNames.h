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

// Already in that form: saves building a new text in the status pass.
inline bool isCartNameKey(const QString &name)
{
    return name.isEmpty()
           || (!name.front().isSpace() && !name.back().isSpace() && name.isLower());
}

// The part of an install text ("name:version") before its first colon, compared loosely.
inline QString installNameKey(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return cartNameKey(colon < 0 ? text : text.left(colon));
}

// The entry's per-architecture record, or null when it has none for `architecture`.
inline const ContainerModelArchSpecific *archRecord(const ContainerModel &entry, const QString &architecture)
{
    for (const auto &[name, record] : entry.archSpecific) {
        if (name == architecture)
            return &record;
    }
    return nullptr;
}

} // namespace corvane
