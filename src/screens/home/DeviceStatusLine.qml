import QtQuick
import QtQuick.Controls.Material
import Corvane

// One line on the connected device. The colour follows `authenticated` alone,
// so a lost device that was authenticated stays green until the store clears it.
Item {
    id: line

    property real windowWidth: Window.width

    readonly property string statusText: !Store.device.connected ? "Disconnected"
        : (Store.device.authenticated ? "Authenticated : " : "Connected : ")
          + Store.device.deviceArch + "(" + Store.device.deviceVersion + ")"

    implicitHeight: box.height + 8

    Item {
        id: band
        width: line.windowWidth * 0.9
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        Rectangle {
            id: box
            objectName: "statusBox"
            anchors.centerIn: parent
            width: Math.min(label.implicitWidth + 28, band.width)
            height: label.implicitHeight + 8
            radius: height / 2
            color: Store.device.authenticated ? Theme.noticeGreen : Theme.tertiaryYellow

            Label {
                id: label
                objectName: "statusLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, band.width - 28)
                text: line.statusText
                textFormat: Text.PlainText
                color: Theme.tertiaryBlack
                font.pixelSize: Theme.fontCaption
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
        }
    }
}
