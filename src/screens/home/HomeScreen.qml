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
    readonly property bool dense: Window.height > 0 && Window.height < 600

    readonly property alias headerBar: headerBar
    readonly property alias searchBar: searchBar
    readonly property alias sideBar: sideBar
    readonly property alias entryGrid: entryGrid
    readonly property alias sideNav: sideNav

    function openDetail(name) {
        Store.selectedContainerName = name
        StackView.view.push(screen.detailScreen)
    }
    function openCart() {
        Store.cart.refreshCart()
        StackView.view.push(screen.cartScreen)
    }
    function openHelp() {
        if (AppConfig.isLocal)
            return
        Links.openExternal(AppConfig.documentationUrl)
    }

    Component.onCompleted: {
        Store.catalogue.getContainers()
        if (!AppConfig.isLocal)
            Store.catalogue.checkForUpdate()
    }

    // By address, not as components: the home screen then starts without
    // loading the types of screens it may never open.
    readonly property url detailScreen: Qt.resolvedUrl("../detail/ContainerDetailScreen.qml")
    readonly property url cartScreen: Qt.resolvedUrl("../cart/CartScreen.qml")

    background: Rectangle { color: Theme.primaryWhite }

    UpdateNotice {
        id: updateNotice
    }

    header: HeaderBar {
        id: headerBar
        dense: screen.dense
        onCartRequested: screen.openCart()
        onHelpRequested: screen.openHelp()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: screen.dense ? Theme.spacingXs : Theme.spacingM
        spacing: screen.dense ? Theme.spacingXs : Theme.spacingM

        DeviceStatusLine {
            Layout.fillWidth: true
            windowWidth: screen.windowWidth
        }

        SearchbarWidget {
            id: searchBar
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingM
            Layout.preferredHeight: implicitHeight
            windowWidth: screen.windowWidth
            dense: screen.dense
            z: 2 // its drop-down lists open over the grid
        }

        CatalogueOriginLine {
            objectName: "catalogueOriginLine"
            Layout.fillWidth: true
            dense: screen.dense
        }

        // Side bar, grid and device panel side by side; the grid takes 69 % of
        // the window, or what the side bar and the device panel leave.
        Item {
            id: mainRow
            Layout.fillWidth: true
            Layout.fillHeight: true

            CategorySideBar {
                id: sideBar
                objectName: "sideBar"
                width: implicitWidth
                height: parent.height
                compact: screen.sideBarCompact
                sections: Store.catalogue.categoryTree
            }

            EntryGrid {
                id: entryGrid
                objectName: "entryGridArea"
                x: sideBar.width
                width: Math.max(0, Math.min(Math.round(screen.windowWidth * 0.69),
                                            mainRow.width - sideBar.width - sideNav.width))
                height: parent.height
                onOpenRequested: name => screen.openDetail(name)
            }

            SideNav {
                id: sideNav
                objectName: "sideNav"
                x: mainRow.width - width
                width: implicitWidth
                height: parent.height
                compact: screen.panelCompact
                onDetailRequested: name => screen.openDetail(name)
            }
        }
    }
}
