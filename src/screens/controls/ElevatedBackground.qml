import QtQuick
import Corvane

// A tool bar's or pane's background with Material's elevation shadow, drawn
// straight into the scene. The style's own background draws itself and its
// shadow through two offscreen layers and a shader: an extra render pass
// before the first frame, and nothing at all with the software renderer.
Item {
    id: background

    property color color
    property real radius: 0
    property int elevation: 1
    // The shadow runs on past both ends, as under a tool bar.
    property bool fullWidth: false

    ElevationShadow {
        anchors.fill: parent
        elevation: background.elevation
        radius: background.radius
        fullWidth: background.fullWidth
    }

    Rectangle {
        anchors.fill: parent
        color: background.color
        radius: background.radius
    }
}
