import QtQuick
import QtQuick.Controls
import Corvane

// The launcher's window with the keyboard's focus on one control, as Tab
// would leave it, once the catalogue is read: "card" (the grid's current
// card), "strip" (that card's strip), "field" (the device panel's user name
// field) or "row" (the start button of the first installed container the
// device lets change; the window first authenticates at 127.0.0.1). Any
// other target is the objectName of the control to focus.
MyApp {
    id: app

    property string target: "card"

    function home() {
        const children = app.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "screens")
                return children[i].currentItem
        }
        return null
    }
    function named(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = named(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function control() {
        const screen = home()
        if (!screen || Store.catalogue.isLoading)
            return null
        if (["card", "strip", "field", "row"].indexOf(target) < 0)
            return named(screen, target)
        const card = screen.entryGrid.grid.currentItem
        if (target === "card")
            return card
        if (target === "strip")
            return card ? card.strip : null
        if (target === "field")
            return screen.sideNav.panel.userField
        const list = screen.sideNav.panel.installedPanel.list
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && row.startStopButton.visible)
                return row.startStopButton
        }
        return null
    }

    Component.onCompleted: if (target === "row") Store.device.authentication("operator", "token", "127.0.0.1")

    Timer {
        interval: 100
        repeat: true
        running: true
        onTriggered: {
            const item = app.control()
            if (!item)
                return
            running = false
            item.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
