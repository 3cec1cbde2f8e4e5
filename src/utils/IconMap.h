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
    // The font family to draw `text()` with (QML: font.family).
    QString fontFamily() const;
    bool operator==(const IconGlyph &) const = default;
};

namespace IconMap {
// Exact, case-sensitive lookup; unknown names give "question_answer_outlined".
IconGlyph FromString(QStringView name);
// Whether the table has the name (the fallback aside).
bool contains(QStringView name);
// Number of names in the table.
int size();
} // namespace IconMap

// Adds the four icon fonts of assets/fonts to the application's font database.
// Call once after the QGuiApplication exists; returns false when a font failed.
bool registerIconFonts();
// registerIconFonts() on a thread of its own, so that it runs beside the
// window's construction. The first fontFamily() waits for it.
void startRegisteringIconFonts();
// Waits for startRegisteringIconFonts(); false when a font failed. True when
// none was started.
bool waitForIconFonts();

} // namespace corvane
