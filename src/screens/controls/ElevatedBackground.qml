import QtQuick
import QtQuick.Controls.Material.impl

// A tool bar's or pane's background with Material's elevation shadow, drawn
// straight into the scene. The style's own background draws itself and its
// shadow through two offscreen layers: an extra render pass before the first
// frame, and with the software renderer the whole area is drawn again on
// every frame.
Item {
    id: background

    property color color
    property real radius: 0
    property int elevation: 1
    // The shadow runs on past both ends, as under a tool bar.
    property bool fullWidth: false

    // Material's three shadows per elevation (offset, blur, spread), as the
    // style draws them after Angular Material.
    readonly property var shadows: [
        [[1, 3, 0], [1, 1, 0], [2, 1, -1]],
        [[1, 5, 0], [2, 2, 0], [3, 1, -2]]
    ]
    readonly property var shadow: shadows[Math.max(1, Math.min(elevation, shadows.length)) - 1]

    BoxShadow {
        offsetY: background.shadow[0][0]
        blurRadius: background.shadow[0][1]
        spreadRadius: background.shadow[0][2]
        color: Qt.rgba(0, 0, 0, 0.2)
        fullWidth: background.fullWidth
        source: face
    }

    BoxShadow {
        offsetY: background.shadow[1][0]
        blurRadius: background.shadow[1][1]
        spreadRadius: background.shadow[1][2]
        color: Qt.rgba(0, 0, 0, 0.14)
        fullWidth: background.fullWidth
        source: face
    }

    BoxShadow {
        offsetY: background.shadow[2][0]
        blurRadius: background.shadow[2][1]
        spreadRadius: background.shadow[2][2]
        color: Qt.rgba(0, 0, 0, 0.12)
        fullWidth: background.fullWidth
        source: face
    }

    Rectangle {
        id: face
        anchors.fill: parent
        color: background.color
        radius: background.radius
    }
}
