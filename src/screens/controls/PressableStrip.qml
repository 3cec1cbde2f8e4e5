import QtQuick
import Corvane

// A coloured strip that reacts to the pointer and the keyboard: lighter under
// the pointer, lighter still while pressed, a ring while it has focus.
// What it shows goes on top of the tint; taps and keys end in activated().
Rectangle {
    id: strip

    // Has an action: takes the focus by tab, shows the hand and the hover tint.
    property bool actionable: false
    // Lightens while pressed even without an action.
    property bool tintsWhenPressed: actionable
    // Off lets taps through to what lies below.
    property alias pointerEnabled: area.enabled
    readonly property alias pressed: area.pressed
    readonly property alias containsMouse: area.containsMouse
    default property alias content: content.data

    signal activated()

    implicitHeight: 36
    activeFocusOnTab: actionable

    Accessible.role: actionable ? Accessible.Button : Accessible.StaticText
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onSpacePressed: activated()

    Rectangle {
        anchors.fill: parent
        color: Theme.primaryWhite
        opacity: area.pressed && strip.tintsWhenPressed ? 0.25 : area.containsMouse && strip.actionable ? 0.12 : 0
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.spacingXxs
        visible: strip.activeFocus
        color: "transparent"
        border.width: 2
        border.color: Theme.primaryWhite
    }

    Item {
        id: content
        anchors.fill: parent
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: strip.actionable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: strip.activated()
    }
}
