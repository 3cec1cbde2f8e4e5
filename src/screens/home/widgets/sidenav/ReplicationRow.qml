import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The device's replication source and the replication box.
RowLayout {
    id: row

    readonly property alias sourceLabel: sourceLabel
    readonly property alias box: box

    function redraw() {
        box.redraw()
    }

    spacing: Theme.spacingM

    Rectangle {
        Layout.preferredWidth: Math.min(sourceLabel.implicitWidth + 16, 140)
        Layout.minimumWidth: 24
        Layout.preferredHeight: 44
        radius: 4
        color: Theme.secondaryLight

        Label {
            id: sourceLabel
            objectName: "replicationSource"
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: Theme.spacingM
            verticalAlignment: Text.AlignVCenter
            text: Store.device.replicationSource
            textFormat: Text.PlainText
            color: Theme.tertiaryBlack
            font.pixelSize: Theme.fontCaption
            elide: Text.ElideMiddle
        }
    }
    ReplicationBox {
        id: box
        Layout.fillWidth: true
        Layout.preferredHeight: 44
    }
}
