import QtQuick
import Corvane

// Stand-in for the device panel: holds its place at the right of the home
// screen and knows which form it should take.
Item {
    id: panel

    property bool compact: false

    implicitWidth: compact ? 72 : 300
}
