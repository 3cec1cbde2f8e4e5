import QtQuick
import QtQuick.Controls.Material
import Corvane

// The narrow form of the device panel: a menu button that opens the drawer
// and the panel's caption, turned to read from bottom to top.
Rectangle {
    id: rail

    readonly property string caption: "Device Information (click to open)"
    readonly property alias menuButton: menuButton

    // byKeyboard: the drawer then takes the keyboard's focus with it.
    signal menuRequested(bool byKeyboard)

    width: 40
    color: Theme.secondaryMedium
    clip: true

    RoundButton {
        id: menuButton
        objectName: "railMenuButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 2
        implicitWidth: 38
        implicitHeight: 38
        padding: 0
        flat: true
        contentItem: MaterialIcon {
            name: "menu"
            size: Theme.glyphL
            color: Theme.primaryWhite
        }
        // The caption beside it is what the button opens.
        Accessible.name: rail.caption
        Accessible.onPressAction: rail.menuRequested(false)
        Keys.onReturnPressed: rail.menuRequested(true)
        Keys.onEnterPressed: rail.menuRequested(true)
        Keys.onSpacePressed: rail.menuRequested(true)
        onClicked: rail.menuRequested(false)

        // Black: the rail's grey is too light for white or pink.
        FocusRing {
            shown: menuButton.visualFocus
            radius: width / 2
            border.color: Theme.tertiaryBlack
        }
    }

    Label {
        id: captionLabel
        objectName: "railCaption"
        readonly property real captionTop: menuButton.y + menuButton.height + 8
        // Turned about its centre: place the centre so the turned text starts below the button.
        x: (rail.width - width) / 2
        y: captionTop + (width - height) / 2
        rotation: -90
        text: rail.caption
        textFormat: Text.PlainText
        color: Theme.primaryWhite
        font.pixelSize: Theme.fontBody
        Accessible.ignored: true
    }
}
