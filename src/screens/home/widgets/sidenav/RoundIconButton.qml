import QtQuick
import QtQuick.Controls.Material
import Corvane

// A small circular white button with one symbol; its tooltip names it.
RoundButton {
    id: button

    property string iconName
    property color iconColor: Theme.tertiaryBlack
    property string tip

    implicitWidth: 30
    implicitHeight: 30
    padding: 0
    contentItem: MaterialIcon {
        name: button.iconName
        size: Theme.glyphS
        color: button.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.primaryWhite
        opacity: button.down ? 0.8 : 1
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.primaryPink
    }
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: tip
    ToolTip.delay: 400
    Accessible.name: tip
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
