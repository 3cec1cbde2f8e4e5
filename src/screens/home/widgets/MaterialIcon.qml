import QtQuick

// A Material Icons glyph by its icon name (the font's ligature names).
Text {
    id: icon

    property string name
    property real size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
