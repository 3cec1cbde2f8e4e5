import QtQuick
import QtQuick.Controls.Material
import Corvane

// The device panel at the right of the home screen. Below 1000 px it is a
// rail whose menu button opens the same panel in a drawer over the window.
// There is one panel: it moves between its place and the drawer, so what is
// typed in its fields stays whichever form shows it.
Item {
    id: sideNav

    // Set by the home screen: true when the window is narrower than 1000 px.
    property bool compact: false

    readonly property alias panel: panel
    readonly property alias rail: rail
    readonly property alias drawer: drawer

    // The arrow of an installed container the catalogue lists.
    signal detailRequested(string name)

    // Opened from the keyboard, the drawer takes the focus to its first
    // control and gives it back to the rail's button, shown, when it closes.
    property bool drawerByKeyboard: false
    function openDrawer() {
        drawerByKeyboard = false
        drawer.open()
    }
    function openDrawerByKeyboard() {
        drawerByKeyboard = true
        drawer.open()
    }
    function focusRail() {
        if (compact)
            rail.menuButton.forceActiveFocus(drawerByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    implicitWidth: compact ? rail.width : panel.panelWidth
    onCompactChanged: if (!compact) drawer.close()

    SideNavRail {
        id: rail
        height: parent.height
        visible: sideNav.compact
        onMenuRequested: byKeyboard => byKeyboard ? sideNav.openDrawerByKeyboard() : sideNav.openDrawer()
    }

    SideNavDrawer {
        id: drawer
        panelWidth: panel.panelWidth
        onOpened: if (sideNav.drawerByKeyboard) panel.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        // Before it goes: the focus it would give back on closing then stays on the button.
        onAboutToHide: sideNav.focusRail()
    }

    DevicePanel {
        id: panel
        parent: sideNav.compact ? drawer.slot : sideNav
        anchors.fill: parent
        onDetailRequested: name => {
            drawer.close()
            sideNav.detailRequested(name)
        }
    }
}
