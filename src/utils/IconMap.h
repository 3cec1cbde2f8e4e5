#pragma once

#include <QString>
#include <QStringView>

namespace corvane {

// The four Material Icons fonts; a name's suffix picks the font.
enum class IconStyle : quint8 { Regular, Outlined, Rounded, Sharp };

struct IconGlyph
{
    char32_t codepoint = 0;
    IconStyle style = IconStyle::Regular;

    QString text() const { return QString::fromUcs4(&codepoint, 1); }
    QString fontFamily() const;
    bool operator==(const IconGlyph &) const = default;
};

namespace IconMap {
// Exact, case-sensitive lookup; unknown names give "question_answer_outlined".
IconGlyph FromString(QStringView name);
} // namespace IconMap

} // namespace corvane
