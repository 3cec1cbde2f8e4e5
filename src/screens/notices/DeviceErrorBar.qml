import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// The device's error messages: a yellow bar along the bottom of the window,
// one "• " line per text. A newer bar replaces the one shown. At most a
// screenful of lines is drawn; the rest are counted in a last line.
TimedNotice {
    id: bar
    objectName: "deviceErrorBar"

    property var lines: []
    // Rows that fit in the window, one kept for the count of the others.
    readonly property int rowHeight: Math.ceil(metrics.height) + column.spacing
    readonly property int rowsFitting: parent
        ? Math.max(1, Math.floor((parent.height - topPadding - bottomPadding) / rowHeight))
        : 1
    readonly property int shownCount: lines.length <= rowsFitting ? lines.length : Math.max(0, rowsFitting - 1)
    readonly property int hiddenCount: lines.length - shownCount
    readonly property string moreText: hiddenCount > 0 ? "… and " + hiddenCount + " more" : ""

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
    padding: Theme.spacingXxl

    background: Rectangle { color: Theme.tertiaryYellow }

    FontMetrics {
        id: metrics
        font: bar.font
    }

    contentItem: Column {
        id: column
        spacing: Theme.spacingXs
        Repeater {
            model: bar.lines.slice(0, bar.shownCount)
            Label {
                required property string modelData
                width: bar.availableWidth
                text: "• " + modelData
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.tertiaryBlack
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Label {
            visible: bar.hiddenCount > 0
            width: bar.availableWidth
            text: bar.moreText
            textFormat: Text.PlainText
            color: Theme.tertiaryBlack
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
    }
}
