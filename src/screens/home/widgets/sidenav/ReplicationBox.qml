import QtQuick
import QtQuick.Controls.Material
import Corvane

// Starts the replication of the device's system to eMMC: a tap anywhere
// outside the "Target" list sends the command, whatever the box shows. The
// target is a choice of the current drawing only.
Rectangle {
    id: box
    objectName: "replicationBox"

    // false = "eMMC", true = "eMMC+SDCard".
    property bool target: false
    readonly property bool ready: Store.device.replicationEnabled && !Store.device.replicationRunning
    readonly property bool running: Store.device.replicationEnabled && Store.device.replicationRunning
    readonly property alias targetList: targetList
    readonly property alias busyBar: busyBar

    function redraw() {
        target = false
        targetList.currentValue = "eMMC"
    }
    function send() {
        Store.device.emmc_install(target)
    }

    color: ready ? Theme.primaryBlue : Theme.secondaryDark
    radius: 4
    border.width: activeFocus ? 2 : 0
    // White stands out from the blue and from the dark grey of the other looks.
    border.color: Theme.primaryWhite
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: "Install to"
    Accessible.onPressAction: send()
    Keys.onReturnPressed: send()
    Keys.onEnterPressed: send()
    Keys.onSpacePressed: send()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: box.send()
    }

    Row {
        anchors.centerIn: parent
        spacing: Theme.spacingM
        visible: box.ready

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "Install to"
            textFormat: Text.PlainText
            color: Theme.primaryWhite
            font.pixelSize: Theme.fontBody
            Accessible.ignored: true
        }
        Dropdown {
            id: targetList
            objectName: "targetList"
            anchors.verticalCenter: parent.verticalCenter
            width: 120
            hint: "Target"
            values: ["eMMC", "eMMC+SDCard"]
            selectedValue: "eMMC"
            onChosen: value => box.target = value === "eMMC+SDCard"
        }
    }

    ProgressBar {
        id: busyBar
        objectName: "replicationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        visible: box.running
        indeterminate: true
        Material.accent: Theme.primaryPink
        Accessible.name: "Replication running"
    }
}
