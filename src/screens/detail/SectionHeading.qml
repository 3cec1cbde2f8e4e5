import QtQuick
import QtQuick.Controls.Material
import Corvane

// A heading of the detail page, underlined by a short `primaryBlue` bar.
Column {
    id: heading

    property string text

    spacing: Theme.spacingS

    Label {
        text: heading.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontHeadingLarge
        font.bold: true
        color: Theme.primaryWhite
    }
    Rectangle {
        width: 56
        height: 4
        radius: 2
        color: Theme.primaryBlue
    }
}
