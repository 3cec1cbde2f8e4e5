#include "IconGlyphs.h"

#include "utils/IconMap.h"

namespace corvane {

QVariantMap IconGlyphs::glyph(const QString &name) const
{
    const IconGlyph g = IconMap::FromString(name);
    return {{QStringLiteral("text"), g.text()}, {QStringLiteral("family"), g.fontFamily()}};
}

} // namespace corvane
