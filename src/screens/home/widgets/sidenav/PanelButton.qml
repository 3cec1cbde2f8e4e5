import QtQuick
import QtQuick.Controls.Material
import Corvane

// The device panel's buttons: primary blue with white text.
Button {
    id: button

    implicitHeight: 40
    font.pixelSize: Theme.fontBody
    font.capitalization: Font.MixedCase
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Label {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        color: Theme.primaryWhite
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 96
        radius: 4
        color: Theme.primaryBlue
        opacity: button.down ? 0.8 : 1
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.primaryPink
    }
}
