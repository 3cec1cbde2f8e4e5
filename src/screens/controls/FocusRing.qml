import QtQuick
import Corvane

// The ring a control shows while the keyboard's focus is on it, for controls
// whose own focus shade does not stand out from what lies under them. The
// colour is the one that contrasts with that background.
Rectangle {
    property bool shown: false

    anchors.fill: parent
    visible: shown
    color: "transparent"
    border.width: 2
    border.color: Theme.primaryPink
}
