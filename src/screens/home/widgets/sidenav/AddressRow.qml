import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The device address: typed, or picked from the devices discovery found.
RowLayout {
    id: row

    readonly property alias field: field
    readonly property alias foundDevices: foundDevices
    readonly property alias refreshButton: refreshButton

    // The store's address as last put into the field.
    property var shownDeviceIp: undefined

    // Every drawing shows the list's hint again. The field takes the store's
    // address when that changes (an authentication, a new panel), never over
    // an address being typed or picked.
    function redraw() {
        if (Store.device.deviceIp !== shownDeviceIp) {
            shownDeviceIp = Store.device.deviceIp
            field.text = Store.device.deviceIp
        }
        foundDevices.currentValue = null
    }
    function addressOf(name) {
        const devices = Store.discovery.discoveredDevices
        for (let i = 0; i < devices.length; ++i) {
            if (devices[i].name === name)
                return devices[i].address
        }
        return ""
    }

    spacing: Theme.spacingS

    PanelField {
        id: field
        objectName: "addressField"
        Layout.fillWidth: true
        placeholderText: "Enter IP Address"
        inputMethodHints: Qt.ImhPreferNumbers
    }
    Dropdown {
        id: foundDevices
        objectName: "foundDevices"
        Layout.preferredWidth: 140
        Layout.preferredHeight: 36
        hint: "Select found device"
        values: Store.discovery.discoveredDevices.map(device => device.name)
        onChosen: name => field.text = row.addressOf(name)
    }
    RoundButton {
        id: refreshButton
        objectName: "refreshButton"
        implicitWidth: 36
        implicitHeight: 36
        padding: 0
        flat: true
        contentItem: MaterialIcon {
            name: "refresh"
            size: Theme.glyphM
            color: Theme.primaryWhite
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Find devices"
        ToolTip.delay: 400
        Accessible.name: ToolTip.text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: Store.discovery.serviceDiscovery()

        // White: the Material shade is dark, like the box it sits on.
        FocusRing {
            shown: refreshButton.visualFocus
            radius: width / 2
            border.color: Theme.primaryWhite
        }
    }
}
