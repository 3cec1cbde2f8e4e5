#pragma once

#include <QObject>
#include <QVariantMap>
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

    // {"text", "family"}; an unknown name gives the fallback glyph.
    Q_INVOKABLE QVariantMap glyph(const QString &name) const;
};

} // namespace corvane
