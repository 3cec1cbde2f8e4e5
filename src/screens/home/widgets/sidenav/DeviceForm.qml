import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The upper box of the device panel: credentials, address, authentication,
// replication and the device's network addresses. It scrolls on its own when
// the box is shorter than its content.
Rectangle {
    id: form
    objectName: "deviceForm"

    readonly property alias userField: userField
    readonly property alias tokenField: tokenField
    readonly property alias addressField: addressRow.field
    readonly property alias addressRow: addressRow
    readonly property alias authenticationRow: authenticationRow
    readonly property alias replicationRow: replicationRow
    readonly property alias addressGrid: addressGrid
    readonly property alias scroller: scroller

    function redraw() {
        addressRow.redraw()
        replicationRow.redraw()
    }
    function authenticate() {
        Store.device.authentication(userField.text, tokenField.text, addressRow.field.text)
    }

    color: Theme.secondaryDark
    radius: 8

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        ColumnLayout {
            id: content
            width: scroller.width
            spacing: Theme.spacingM

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM
                PanelField {
                    id: userField
                    objectName: "userField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    placeholderText: "Enter user name"
                }
                PanelField {
                    id: tokenField
                    objectName: "tokenField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    placeholderText: "Enter PAT"
                    hidden: true
                }
            }
            AddressRow {
                id: addressRow
                Layout.fillWidth: true
                // On the device itself there is only its own broker to reach.
                visible: !AppConfig.isLocal
            }
            AuthenticationRow {
                id: authenticationRow
                Layout.fillWidth: true
                onAuthenticateRequested: form.authenticate()
            }
            ReplicationRow {
                id: replicationRow
                Layout.fillWidth: true
                visible: Store.device.connected
            }
            Label {
                text: "Network Interface IP's"
                textFormat: Text.PlainText
                color: Theme.primaryWhite
                font.pixelSize: Theme.fontBody
                font.weight: Font.Medium
                Layout.topMargin: Theme.spacingXxs
            }
            AddressGrid {
                id: addressGrid
                Layout.fillWidth: true
            }
        }
    }
}
