import QtQuick
import QtQuick.Controls.Material
import Corvane

// Stand-in until the cart screen lands: lists what is in the cart and goes back.
Page {
    id: screen

    title: "Cart"

    header: ToolBar {
        Material.background: Theme.primaryBlue
        Material.foreground: Theme.primaryWhite
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ToolButton {
                text: "Go Back"
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: screen.StackView.view.pop()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Cart"
                font.pixelSize: 20
                font.weight: Font.Medium
            }
        }
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 16
        model: Store.cart
        spacing: 4
        delegate: Label {
            required property string name
            required property string selectedVersion
            text: name + (selectedVersion !== "" ? " : " + selectedVersion : "")
            textFormat: Text.PlainText
            font.pixelSize: 16
        }
    }
}
