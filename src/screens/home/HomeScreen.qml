import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The launcher's main screen: header, device status, search bar, and the row
// of section menu, catalogue grid and device panel.
Page {
    id: screen

    // Window width in logical pixels; every threshold below compares with it.
    property real windowWidth: Window.width
    readonly property bool sideBarCompact: windowWidth <= 600
    readonly property bool panelCompact: windowWidth < 1000

    readonly property alias headerBar: headerBar
    readonly property alias searchBar: searchBar
    readonly property alias sideBar: sideBar
    readonly property alias entryGrid: entryGrid
    readonly property alias sideNav: sideNav

    function openDetail(name) {
        Store.selectedContainerName = name
        StackView.view.push(detailScreen)
    }
    function openCart() {
        Store.refreshCart()
        StackView.view.push(cartScreen)
    }
    function openHelp() {
        if (AppConfig.isLocal)
            return
        openExternal(AppConfig.documentationUrl)
    }
    // Only web and mail addresses ever leave the launcher.
    function openExternal(url) {
        if (/^(https?|mailto):/i.test(String(url)))
            Qt.openUrlExternally(url)
    }

    Component.onCompleted: {
        Store.context = screen
        Store.getContainers()
        if (!AppConfig.isLocal)
            Store.checkForUpdate()
    }

    Component { id: detailScreen; ContainerDetailScreen {} }
    Component { id: cartScreen; CartScreen {} }

    background: Rectangle { color: Theme.primaryWhite }

    UpdateNotice {
        id: updateNotice
    }

    header: HeaderBar {
        id: headerBar
        onCartRequested: screen.openCart()
        onHelpRequested: screen.openHelp()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        spacing: 8

        DeviceStatusLine {
            Layout.fillWidth: true
            windowWidth: screen.windowWidth
        }

        SearchbarWidget {
            id: searchBar
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.preferredHeight: implicitHeight
            windowWidth: screen.windowWidth
            z: 2 // its drop-down lists open over the grid
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            CategorySideBar {
                id: sideBar
                objectName: "sideBar"
                Layout.fillHeight: true
                Layout.preferredWidth: implicitWidth
                compact: screen.sideBarCompact
                sections: Store.categoryTree
            }

            EntryGrid {
                id: entryGrid
                objectName: "entryGridArea"
                Layout.fillHeight: true
                Layout.preferredWidth: Math.round(screen.windowWidth * 0.69)
                onOpenRequested: name => screen.openDetail(name)
            }

            SideNav {
                id: sideNav
                objectName: "sideNav"
                Layout.fillWidth: true
                Layout.fillHeight: true
                compact: screen.panelCompact
            }
        }
    }
}
