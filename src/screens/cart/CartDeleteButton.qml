import QtQuick
import QtQuick.Controls.Material
import Corvane

// The white delete icon in a black circle.
AbstractButton {
    id: control

    property string entryName

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: "Remove " + entryName
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // Plain children rather than background and contentItem: those are
    // deferred, and each cart row would pay for making them apart.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tertiaryBlack
        opacity: control.down ? 0.75 : 1
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primaryPink
    }
    MaterialIcon {
        anchors.fill: parent
        name: "delete"
        color: Theme.primaryWhite
        size: Theme.glyphS
    }
}
