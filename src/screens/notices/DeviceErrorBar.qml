import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// The device's error messages: a yellow bar along the bottom of the window,
// one "• " line per text. A newer bar replaces the one shown.
TimedNotice {
    id: bar

    property var lines: []

    function show(texts) {
        lines = texts
        present()
    }

    parent: Overlay.overlay
    duration: Durations.errorBar
    x: 0
    y: parent ? parent.height - implicitHeight : 0
    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 16

    background: Rectangle { color: Theme.tertiaryYellow }

    contentItem: Column {
        id: column
        spacing: 4
        Repeater {
            model: bar.lines
            Label {
                required property string modelData
                width: bar.availableWidth
                text: "• " + modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.tertiaryBlack
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
