import QtQuick
import QtQuick.Controls.Material
import Corvane

// An icon that explains itself: its box opens on hover, on keyboard focus and,
// for touch screens, on a tap (a second tap or a tap elsewhere closes it).
AbstractButton {
    id: control

    property string iconName: "info"
    property color iconColor: Theme.primaryWhite
    // Transparent for a plain icon.
    property color circleColor: "transparent"
    property var lines: []
    property var chips: []
    property bool pinned: false
    // Made when first shown: a cart carries an icon per entry and opens few boxes.
    property CartTooltip tip: null
    // What a screen reader says; a screen whose icons share their lines may
    // hand in the text it joined once.
    property string spokenText: lines.concat(chips).join("\n")
    readonly property bool shouldShow: (hovered || visualFocus || pinned)
                                       && (lines.length > 0 || chips.length > 0)

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: spokenText
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: pinned = !pinned

    onShouldShowChanged: {
        if (shouldShow && !tip)
            tip = tipComponent.createObject(control)
        if (tip)
            shouldShow ? tip.open() : tip.close()
    }

    // Plain children rather than background and contentItem: those are
    // deferred, and each cart row would pay for making them apart.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: control.circleColor
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primaryPink
    }
    MaterialIcon {
        anchors.fill: parent
        name: control.iconName
        color: control.iconColor
        size: Theme.glyphM
    }

    Component {
        id: tipComponent
        CartTooltip {
            parent: control
            lines: control.lines
            chips: control.chips
            onClosed: control.pinned = false
        }
    }
}
