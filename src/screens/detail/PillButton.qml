import QtQuick
import QtQuick.Controls.Material
import Corvane

// A rounded button of the detail screen: white text on a palette colour,
// optionally led by a spinner.
AbstractButton {
    id: pill

    property color fill: Theme.primaryBlue
    property bool busy: false

    implicitHeight: 40
    implicitWidth: content.implicitWidth + 36
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: pill.fill
        border.width: pill.visualFocus || pill.activeFocus ? 2 : 0
        border.color: Theme.primaryWhite

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primaryWhite
            opacity: pill.pressed ? 0.25 : pill.hovered && pill.enabled ? 0.12 : 0
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: Theme.spacingM

            // Only a busy pill pays for the spinner.
            Loader {
                active: pill.busy
                visible: active
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: BusyIndicator {
                    running: true
                    padding: 0
                    Material.accent: Theme.primaryWhite
                }
            }
            Text {
                text: pill.text
                textFormat: Text.PlainText
                color: Theme.primaryWhite
                font.pixelSize: Theme.fontReading
                font.weight: Font.Medium
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
        }
    }
}
