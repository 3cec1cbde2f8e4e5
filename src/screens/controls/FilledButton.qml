import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// The dialog's button look: filled with the primary blue, white text.
Button {
    id: button

    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Label {
        text: button.text
        color: Theme.primaryWhite
        font.weight: Font.Medium
        font.pixelSize: Theme.fontBody
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 96
        implicitHeight: 40
        radius: 4
        color: Theme.primaryBlue
        opacity: button.down ? 0.8 : 1
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.primaryWhite
    }
}
