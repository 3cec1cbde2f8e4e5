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

    implicitHeight: Math.min(maximumHeight, list.contentHeight)
    clip: true

    // A list, not a column: a large cart plans many lines and only the ones in
    // sight are made. Moves as the scroll view's own flickable would.
    ListView {
        id: list
        // Lines are made once the layout has given the view its width: made
        // at a width of 0 they would wrap word by word and be laid out again.
        model: width > 0 ? view.lines : []
        spacing: Theme.spacingXxs
        pixelAligned: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        delegate: Text {
            font.family: Theme.labelFamily
            required property var modelData
            width: ListView.view.width
            text: modelData.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontCaption
            color: modelData.kind === "send" ? Theme.tertiaryBlack : Theme.secondaryDark
            font.italic: modelData.kind !== "send"
        }
    }
}
