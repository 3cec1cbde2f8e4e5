import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// A screen's tool bar: white, raised, the logo at its left end. What a screen
// adds goes into the row after the logo.
ToolBar {
    id: bar

    property real logoWidth: 200
    property real logoHeight: 100
    readonly property alias logo: logo
    default property alias rowContent: row.data

    Material.background: Theme.primaryWhite
    Material.elevation: 2
    background: ElevatedBackground {
        color: bar.Material.toolBarColor
        elevation: bar.Material.elevation
        fullWidth: true
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingXxl
        anchors.rightMargin: Theme.spacingXxl
        spacing: Theme.spacingXl

        Image {
            id: logo
            Layout.preferredWidth: bar.logoWidth
            Layout.preferredHeight: bar.logoHeight
            Layout.alignment: Qt.AlignVCenter
            source: Theme.assetUrl(AppConfig.logo)
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            sourceSize.height: 200
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Corvane logo"
        }
    }
}
