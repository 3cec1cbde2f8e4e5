/*
 * Each call looks the icon name up afresh in IconMap and returns one string of the result.
 */
#include "IconGlyphs.h"

#include "utils/IconMap.h"

namespace corvane {

QString IconGlyphs::text(const QString &name) const
{
    return IconMap::FromString(name).text();
}

QString IconGlyphs::family(const QString &name) const
{
    return IconMap::FromString(name).fontFamily();
}

} // namespace corvane
