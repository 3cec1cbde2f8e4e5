import QtQuick
import QtQuick.Controls.Material
import Corvane

// The device's network addresses, two to a row, in the device's order.
Item {
    id: addresses

    readonly property bool empty: Store.device.deviceIpAddresses.length === 0
    readonly property alias grid: grid

    implicitHeight: empty ? emptyText.implicitHeight + 8 : grid.implicitHeight

    Label {
        id: emptyText
        objectName: "noAddresses"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: addresses.empty
        text: "IP addresses can't be fetched."
        textFormat: Text.PlainText
        color: Theme.primaryWhite
        font.pixelSize: Theme.fontCaption
    }

    Grid {
        id: grid
        objectName: "addressGrid"
        width: parent.width
        visible: !addresses.empty
        columns: 2
        columnSpacing: Theme.spacingM
        rowSpacing: Theme.spacingXs

        Repeater {
            model: Store.device.deviceIpAddresses
            delegate: Row {
                id: cell
                required property var modelData
                readonly property string text: String(modelData.name) + " : " + String(modelData.value)
                width: (grid.width - grid.columnSpacing) / 2
                spacing: Theme.spacingS

                Label {
                    text: "•"
                    color: Theme.primaryPinkShade
                    font.pixelSize: Theme.fontBody
                    Accessible.ignored: true
                }
                Label {
                    objectName: "addressCell"
                    width: cell.width - 16
                    text: cell.text
                    textFormat: Text.PlainText
                    color: Theme.primaryWhite
                    font.pixelSize: Theme.fontCaption
                    elide: Text.ElideRight
                }
            }
        }
    }
}
