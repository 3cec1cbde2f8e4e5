#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

namespace corvane {

// Material icon names to the glyph and font that draw them, for QML.
class IconGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit IconGlyphs(QObject *parent = nullptr) : QObject(parent) {}

    // The glyph's text and the font family that draws it; an unknown name
    // gives the fallback glyph. Strings rather than a map: bindings on them
    // compile, and no script object is made per icon.
    Q_INVOKABLE QString text(const QString &name) const;
    Q_INVOKABLE QString family(const QString &name) const;
};

} // namespace corvane
