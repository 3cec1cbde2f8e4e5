import QtQuick
import QtQuick.Controls.Material
import Corvane

// What Install would send, line by line in sending order, then what it would
// pass over; or why nothing can be sent. Scrolls when it outgrows its room.
ScrollView {
    id: view

    // Each {"text", "kind"}: kind "send", "skip" or "refusal".
    property var lines: []
    property real maximumHeight: 120

    implicitHeight: Math.min(maximumHeight, column.implicitHeight)
    contentWidth: availableWidth
    clip: true

    Column {
        id: column
        width: view.availableWidth
        spacing: Theme.spacingXxs
        Repeater {
            model: view.lines
            Label {
                required property var modelData
                width: column.width
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontCaption
                color: modelData.kind === "send" ? Theme.tertiaryBlack : Theme.secondaryDark
                font.italic: modelData.kind !== "send"
            }
        }
    }
}
