import QtQuick
import QtQuick.Controls.Material
import Corvane

// Stand-in until the detail screen lands: names the chosen entry and goes back.
Page {
    id: screen

    // The entry named by the store when the screen opened.
    property string containerName: Store.selectedContainerName

    title: containerName

    Column {
        anchors.centerIn: parent
        spacing: 24

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: screen.containerName
            textFormat: Text.PlainText
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Go Back"
            highlighted: true
            Material.accent: Theme.primaryBlue
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: screen.StackView.view.pop()
        }
    }
}
