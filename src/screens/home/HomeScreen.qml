import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The catalogue, search bar, side bar and device panel arrive here; until then
// the screen shows the header and says what it is.
Page {
    id: screen

    header: ToolBar {
        height: 110
        Material.background: Theme.primaryWhite
        Image {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 200
            height: 100
            fillMode: Image.PreserveAspectFit
            source: Theme.assetUrl(AppConfig.logo)
            Accessible.role: Accessible.Graphic
            Accessible.name: "Corvane logo"
        }
    }

    Label {
        anchors.centerIn: parent
        text: "Corvane Launcher"
        font.pixelSize: 28
        color: Theme.secondaryDark
    }
}
