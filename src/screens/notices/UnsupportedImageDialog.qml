import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// Shown when the device has not announced its architecture in time: its base
// image is too old for the launcher. Closes itself after a while.
TimedNotice {
    id: dialog

    readonly property string message: "The base image doesn't support Corvane launcher."
    readonly property string linkText: "Click here to learn how to update the base image"

    function openLink() {
        // On the device itself there is no browser to open.
        if (AppConfig.isLocal)
            return
        Links.openExternal(AppConfig.documentationUrl)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // While it shows, the keyboard is in it: on its link, Tab stays there, Escape closes it.
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: Theme.spacingHuge
    duration: Durations.errorDialogAutoClose
    onOpened: {
        restartTimer()
        link.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: stopTimer()

    background: Rectangle { color: Theme.errorRed; radius: 4 }

    // Loaded when the notice is first shown: a font added to a showing window
    // makes every text in it lay out again, which would delay the first frame.
    property bool iconFontWanted: false
    onAboutToShow: iconFontWanted = true

    FontLoader {
        id: icons
        source: dialog.iconFontWanted
                ? "file:///usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
                : ""
    }

    contentItem: Column {
        spacing: Theme.spacingXl

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            Accessible.role: Accessible.Graphic
            Accessible.name: "Error"
            Text {
                anchors.centerIn: parent
                visible: icons.status === FontLoader.Ready
                text: "\ue000"
                font.family: icons.font.family
                font.pixelSize: Theme.glyphXxl
                color: Theme.primaryWhite
            }
            // Drawn stand-in should the icon font be missing.
            Rectangle {
                anchors.fill: parent
                visible: icons.status !== FontLoader.Ready
                radius: width / 2
                color: Theme.primaryWhite
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    font.pixelSize: Theme.glyphStandIn
                    font.bold: true
                    color: Theme.errorRed
                }
            }
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.message
            textFormat: Text.PlainText
            color: Theme.primaryWhite
            font.pixelSize: Theme.fontSubheading
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Label {
            id: link
            objectName: "updateLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.linkText
            textFormat: Text.PlainText
            font.italic: true
            font.underline: linkArea.containsMouse
            color: Theme.primaryWhite
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: dialog.openLink()
            activeFocusOnTab: true
            Keys.onReturnPressed: dialog.openLink()
            Keys.onEnterPressed: dialog.openLink()
            Keys.onSpacePressed: dialog.openLink()
            FocusRing {
                anchors.margins: -4
                shown: link.activeFocus
                border.color: Theme.primaryWhite
            }
            MouseArea {
                id: linkArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: dialog.openLink()
            }
        }
    }
}
