import QtQuick
import QtQuick.Controls.Material
import Corvane

// What the device is busy with: replication first, else the install queue.
// Hidden (and zero-sized) while there is nothing to tell.
Item {
    id: bar

    // The window's width; the box takes 40 % of it.
    property real windowWidth: Window.width
    readonly property string barText: composeText(Store.device.replicationRunning, Store.device.processingContainers)

    function composeText(replicationRunning, processing) {
        if (replicationRunning)
            return "Installation to eMMC running. Please wait"
        if (processing && processing.length > 0) {
            let text = "Installing " + processing[0]
            if (processing.length > 1)
                text += " - " + (processing.length - 1) + " still to go"
            return text
        }
        return ""
    }

    visible: barText !== ""
    implicitWidth: visible ? Math.round(windowWidth * 0.4) : 0
    implicitHeight: visible ? 40 : 0

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.primaryBlue

        Label {
            id: label
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingXxl
            anchors.rightMargin: Theme.spacingXxl
            text: bar.barText
            textFormat: Text.PlainText
            color: Theme.primaryWhite
            font.pixelSize: Theme.fontBody
            font.weight: Font.Medium
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
