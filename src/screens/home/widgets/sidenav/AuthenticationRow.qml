import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// "Authenticate" (which also connects to the typed address) and, for a
// connected device without internet, "Private network"; a busy bar while a
// connection attempt runs.
Item {
    id: row

    readonly property alias authenticateButton: authenticateButton
    readonly property alias privateNetworkButton: privateNetworkButton
    readonly property alias busyBar: busyBar

    signal authenticateRequested()

    implicitHeight: 40

    ProgressBar {
        id: busyBar
        objectName: "connectingBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: Store.device.connecting
        indeterminate: true
        Material.accent: Theme.primaryPink
        Accessible.name: "Connecting"
    }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingM
        visible: !Store.device.connecting

        PanelButton {
            id: authenticateButton
            objectName: "authenticateButton"
            Layout.fillWidth: true
            text: "Authenticate"
            onClicked: row.authenticateRequested()
        }
        PanelButton {
            id: privateNetworkButton
            objectName: "privateNetworkButton"
            visible: Store.device.connected && !Store.device.online
            text: "Private network"
            onClicked: Store.device.createReverseTunnel()
        }
    }
}
