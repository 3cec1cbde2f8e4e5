import QtQuick
import Corvane

// A small `secondaryLight` pill holding one text: the size, or one category.
Rectangle {
    id: pill

    property string text

    implicitWidth: Math.max(label.implicitWidth + 20, 28)
    implicitHeight: 26
    radius: height / 2
    color: Theme.secondaryLight

    Text {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: Theme.tertiaryBlack
        font.pixelSize: Theme.fontCaption
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
