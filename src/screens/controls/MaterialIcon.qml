import QtQuick
import Corvane

// A Material icon by its name ("save", "new_releases_rounded", ...), drawn
// from the icon fonts shipped in the assets.
Text {
    id: icon

    property string name
    property real size: 24
    text: IconGlyphs.text(name)
    font.family: IconGlyphs.family(name)
    // Rounded here: a fractional size would otherwise be cut off by compiled bindings.
    font.pixelSize: Math.round(size)
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
