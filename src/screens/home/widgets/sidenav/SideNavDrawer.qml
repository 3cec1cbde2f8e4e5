import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// The layer over the whole window that shows the device panel below 1000 px:
// a dark backdrop that closes it when tapped (as does Escape) and the panel
// sliding in from the right edge.
Popup {
    id: drawer

    property real panelWidth: 380
    // The device panel is placed in here while the drawer form is in use.
    readonly property alias slot: slot

    parent: Overlay.overlay
    x: parent ? parent.width - width : 0
    y: 0
    width: panelWidth
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnReleaseOutside

    Overlay.modal: Rectangle {
        objectName: "drawerBackdrop"
        color: Qt.rgba(Theme.secondaryDark.r, Theme.secondaryDark.g, Theme.secondaryDark.b, 0.75)
    }
    background: null

    enter: Transition {
        NumberAnimation {
            target: slide
            property: "x"
            from: drawer.panelWidth
            to: 0
            duration: Durations.drawerSlide
            easing.type: Easing.InOutQuad
        }
    }
    exit: Transition {}

    contentItem: Item {
        id: slot
        objectName: "drawerSlot"
        transform: Translate { id: slide }
    }
}
