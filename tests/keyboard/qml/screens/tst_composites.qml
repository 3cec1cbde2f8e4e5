import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The keys inside the home screen's composite controls: the section menu's
// tree, the grid of cards with their strips, the drop-downs, and a long list
// of installed containers.
TestCase {
    id: testCase
    name: "Composites"
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        ApplicationWindow {
            property alias stack: stack
            visible: true
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: HomeScreen {}
            }
        }
    }
    TabChain { id: chain; testCase: testCase }
    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    function openWindow(width, height) {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase, { width: width || 1280, height: height || 800 })
        loadSpy.wait(5000)
        Driver.drawnAgain(win.contentItem)
        win.requestActivate()
        tryVerify(() => win.active)
        return win
    }
    function init() {
        Driver.message("/corvane/_installed", "[]")
        Store.cart.clearCart()
        const filters = Store.catalogue.displayedContainers
        filters.sectionFilter = ""
        filters.subSectionFilter = ""
        filters.clearAllFilters()
    }
    function focused(win) { return chain.nameOf(win.activeFocusItem) }
    // Whether `item` lies whole inside `view`'s visible area.
    function shownIn(item, view) {
        const at = item.mapToItem(view, 0, 0)
        return at.y >= -0.5 && at.y + item.height <= view.height + 0.5
               && at.x >= -0.5 && at.x + item.width <= view.width + 0.5
    }

    function test_sideBarTree() {
        const win = openWindow()
        const home = win.stack.currentItem
        const filters = Store.catalogue.displayedContainers
        home.searchBar.availabilitySelector.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(focused(win), "Demos")
        keyClick(Qt.Key_Down)
        compare(focused(win), "Graphics")
        // Right opens the section and stays; again, it goes into it.
        keyClick(Qt.Key_Right)
        tryCompare(home.sideBar.expanded, "Graphics", true)
        compare(focused(win), "Graphics")
        keyClick(Qt.Key_Right)
        compare(focused(win), "Browsers")
        keyClick(Qt.Key_Down)
        compare(focused(win), "Shells")
        keyClick(Qt.Key_Down)
        compare(focused(win), "Tools")
        keyClick(Qt.Key_Down)
        compare(focused(win), "Tools")
        keyClick(Qt.Key_Up)
        compare(focused(win), "Shells")
        // Nothing chosen by moving; Enter and Space choose.
        compare(filters.sectionFilter, "")
        keyClick(Qt.Key_Return)
        compare(filters.sectionFilter, "Graphics")
        compare(filters.subSectionFilter, "Shells")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Space)
        compare(filters.subSectionFilter, "Browsers")
        // Tab leaves the tree and Shift+Tab comes back to where the keyboard was.
        tryCompare(home.entryGrid.grid, "count", 1)
        keyClick(Qt.Key_Tab)
        compare(focused(win), "beta")
        keyClick(Qt.Key_Backtab)
        compare(focused(win), "Browsers")
        // Left goes up to the head, then closes the section.
        keyClick(Qt.Key_Left)
        compare(focused(win), "Graphics")
        keyClick(Qt.Key_Left)
        tryCompare(home.sideBar.expanded, "Graphics", false)
        compare(focused(win), "Graphics")
        keyClick(Qt.Key_Down)
        compare(focused(win), "Tools")
        keyClick(Qt.Key_Home)
        compare(focused(win), "Demos")
        keyClick(Qt.Key_End)
        compare(focused(win), "Tools")
        // Enter on a head chooses the section (and opens one that has subsections).
        keyClick(Qt.Key_Return)
        compare(filters.sectionFilter, "Tools")
        compare(filters.subSectionFilter, "")
    }

    function test_gridCards() {
        // Short: three rows of two cards do not fit.
        const win = openWindow(1280, 700)
        const home = win.stack.currentItem
        const grid = home.entryGrid.grid
        compare(grid.count, 5)
        home.sideBar.list.currentItem.entryAt(-1).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(focused(win), "alpha")
        keyClick(Qt.Key_Right)
        compare(focused(win), "beta")
        keyClick(Qt.Key_Down)
        compare(focused(win), "epsilon")
        keyClick(Qt.Key_Left)
        compare(focused(win), "delta")
        keyClick(Qt.Key_Down)
        compare(focused(win), "gamma")
        // The grid scrolled to show it whole.
        tryVerify(() => shownIn(win.activeFocusItem, grid))
        verify(grid.contentY > 0)
        // Its strip is the next stop; Space and Enter act on it and leave the card in place.
        keyClick(Qt.Key_Tab)
        compare(focused(win), "Add to Cart gamma")
        keyClick(Qt.Key_Space)
        tryCompare(win.activeFocusItem, "label", "Remove from cart")
        compare(Store.cart.count, 1)
        keyClick(Qt.Key_Return)
        tryCompare(win.activeFocusItem, "label", "Add to Cart")
        compare(Store.cart.count, 0)
        compare(win.stack.depth, 1)
        // Arrows from the strip move on to the next card; Tab from the strip leaves the grid.
        keyClick(Qt.Key_Up)
        compare(focused(win), "delta")
        keyClick(Qt.Key_Tab)
        compare(focused(win), "Add to Cart delta")
        keyClick(Qt.Key_Tab)
        compare(focused(win), "Enter user name")
        // Scrolled away with the pointer, the grid shows its card again when Tab comes back.
        grid.contentY = 0
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Backtab)
        compare(focused(win), "delta")
        tryVerify(() => shownIn(win.activeFocusItem, grid))
        // Enter opens its detail screen.
        keyClick(Qt.Key_Return)
        tryCompare(win.stack, "depth", 2)
        compare(win.stack.currentItem.entryName, "delta")
    }

    function test_dropdowns_data() {
        return [
            { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
            { tag: "Enter", key: Qt.Key_Return, modifiers: Qt.NoModifier },
            { tag: "Alt+Down", key: Qt.Key_Down, modifiers: Qt.AltModifier },
        ]
    }
    function test_dropdowns(data) {
        Driver.discovered("Bench Device", "10.0.0.7")
        Driver.discovered("Desk Device", "10.0.0.8")
        const win = openWindow()
        const panel = win.stack.currentItem.sideNav.panel
        const found = panel.form.addressRow.foundDevices
        found.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers)
        tryCompare(found, "popupOpen", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(found, "popupOpen", false)
        compare(panel.addressField.text, "10.0.0.8")
        tryVerify(() => found.activeFocus)
        // Escape closes the list without a choice.
        keyClick(data.key, data.modifiers)
        tryCompare(found, "popupOpen", true)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Escape)
        tryCompare(found, "popupOpen", false)
        compare(panel.addressField.text, "10.0.0.8")
        tryVerify(() => found.activeFocus)

        // The licence filter: the arrows move, Space ticks, Enter applies.
        const licenses = win.stack.currentItem.searchBar.licenseSelector
        licenses.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers)
        tryCompare(licenses, "popupOpen", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        tryCompare(licenses, "popupOpen", false)
        compare(licenses.selection, [licenses.options[1]])
        compare(Store.catalogue.displayedContainers.licenseFilter, [licenses.options[1]])
    }

    // More installed containers than the box shows: Tab visits every row in the
    // device's order, each brought into view, also after scrolling back up.
    function test_installedRows() {
        const names = []
        for (let i = 0; i < 30; ++i)
            names.push("row" + String(i).padStart(2, "0"))
        Driver.message("/corvane/_installed", JSON.stringify(names))
        const win = openWindow()
        const panel = win.stack.currentItem.sideNav.panel
        const list = panel.installedPanel.list
        verify(list.contentHeight > list.height)

        panel.form.authenticationRow.authenticateButton.forceActiveFocus(Qt.TabFocusReason)
        const visited = []
        for (let i = 0; i < 2 * names.length; ++i) {
            keyClick(Qt.Key_Tab)
            const item = win.activeFocusItem
            verify(shownIn(item, list), chain.nameOf(item) + " of row " + visited.length / 2 + " is out of sight")
            verify(shownIn(item, panel.scroller), chain.nameOf(item) + " is below the panel")
            visited.push(chain.nameOf(item))
        }
        const expected = []
        for (let i = 0; i < names.length; ++i)
            expected.push("Start", "Remove")
        compare(visited, expected)
        // Past the last row: the window's first control.
        keyClick(Qt.Key_Tab)
        compare(focused(win), "Current shopping cart")
        // And back through every row from the last, scrolling up.
        keyClick(Qt.Key_Backtab)
        for (let i = names.length - 1; i >= 0; --i) {
            compare(focused(win), "Remove")
            const row = win.activeFocusItem.parent.parent
            compare(row.name, names[i])
            verify(shownIn(win.activeFocusItem, list))
            keyClick(Qt.Key_Backtab)
            compare(focused(win), "Start")
            keyClick(Qt.Key_Backtab)
        }
        compare(focused(win), "Authenticate")
    }
}
