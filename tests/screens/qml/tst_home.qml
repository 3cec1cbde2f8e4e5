import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

TestCase {
    id: testCase
    name: "HomeScreen"
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        ApplicationWindow {
            id: win
            property alias stack: stack
            width: 1280
            height: 800
            visible: true
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: HomeScreen {}
            }
        }
    }

    function initTestCase() {
        Store.catalogue.getContainers()
        tryCompare(Store.catalogue, "isLoading", false, 5000)
    }
    function resetDevice() {
        Driver.message("/corvane/_installed", "[]")
        Driver.message("/corvane/_processing", "[]")
        Driver.message("/corvane/_authenticate", '{"authenticated": false}')
        Driver.connection(false)
    }
    function init() {
        resetDevice()
        Store.catalogue.displayedContainers.sectionFilter = ""
        Store.catalogue.displayedContainers.subSectionFilter = ""
        Store.catalogue.displayedContainers.clearAllFilters()
        Store.cart.clearCart()
        Driver.clearOpenedUrls()
    }

    SignalSpy {
        id: loadSpy
        target: Store.catalogue
        signalName: "containersLoaded"
    }

    function openWindow(width, height) {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase,
                                          { width: width || 1280, height: height || 800 })
        // Each new home screen loads the catalogue again: let that land first.
        loadSpy.wait(5000)
        Driver.drawnAgain(win.contentItem)
        return win
    }
    function home(win) { return win.stack.get(0) }
    function cardNamed(win, name) {
        const grid = home(win).entryGrid.grid
        const m = Store.catalogue.displayedContainers
        for (let i = 0; i < m.count; ++i) {
            if (m.data(m.index(i, 0), Qt.DisplayRole) !== name)
                continue
            // Bring it into view, so taps reach it.
            grid.positionViewAtIndex(i, GridView.Contain)
            return grid.itemAtIndex(i)
        }
        return null
    }

    function test_thresholds_data() {
        return [
            { tag: "600", width: 600, sideCompact: true, panelCompact: true, barWide: false },
            { tag: "601", width: 601, sideCompact: false, panelCompact: true, barWide: false },
            { tag: "999", width: 999, sideCompact: false, panelCompact: true, barWide: false },
            { tag: "1000", width: 1000, sideCompact: false, panelCompact: false, barWide: false },
            { tag: "1019", width: 1019, sideCompact: false, panelCompact: false, barWide: false },
            { tag: "1020", width: 1020, sideCompact: false, panelCompact: false, barWide: true },
        ]
    }
    function test_thresholds(data) {
        const win = openWindow(data.width)
        const h = home(win)
        compare(h.sideBar.compact, data.sideCompact)
        tryCompare(h.sideBar, "width", data.sideCompact ? 70 : 300)
        compare(h.sideNav.compact, data.panelCompact)
        compare(h.searchBar.wide, data.barWide)
        // 69 % of the window, unless the side bar leaves less.
        // The device panel keeps its width (380, or the 40 of its rail); the grid takes what is left.
        compare(h.sideNav.width, data.panelCompact ? 40 : 380)
        tryCompare(h.entryGrid, "width", Math.min(Math.round(data.width * 0.69),
                                                  data.width - h.sideBar.width - h.sideNav.width))
    }

    function test_badgeCountsEntriesInCart() {
        const win = openWindow()
        const badge = findChild(home(win).headerBar, "cartBadge")
        compare(badge.text, "0")
        Store.cart.addToCart("delta-mqtt")
        tryCompare(badge, "text", "1")
        Store.cart.addToCart("Gamma Demo")
        tryCompare(badge, "text", "2")
        Store.cart.removeFromCartByName("delta-mqtt")
        tryCompare(badge, "text", "1")
    }

    function test_cartButtonOpensCart() {
        const win = openWindow()
        Store.cart.addToCart("delta-mqtt")
        mouseClick(home(win).headerBar.cartButton)
        tryCompare(win.stack, "depth", 2)
        compare(Store.cart.list.count, 1)
        win.stack.pop(null)
    }

    function test_helpOpensDocumentation() {
        const win = openWindow()
        mouseClick(home(win).headerBar.helpButton)
        compare(Driver.openedUrls, [AppConfig.documentationUrl])
    }

    function test_stripAddsAndRemovesWithoutOpening() {
        const win = openWindow()
        const card = cardNamed(win, "delta-mqtt")
        verify(card)
        compare(card.strip.label, "Add to Cart")
        compare(card.strip.color, Theme.primaryBlue)
        mouseClick(card.strip)
        tryCompare(card.strip, "label", "Remove from cart")
        compare(card.strip.color, Theme.primaryPink)
        compare(card.inCart, true)
        compare(win.stack.depth, 1)
        mouseClick(card.strip)
        tryCompare(card.strip, "label", "Add to Cart")
        compare(card.inCart, false)
        compare(win.stack.depth, 1)
    }

    function test_stripFromKeyboard() {
        const win = openWindow()
        const card = cardNamed(win, "delta-mqtt")
        card.strip.forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryCompare(card, "inCart", true)
        keyClick(Qt.Key_Return)
        tryCompare(card, "inCart", false)
        compare(win.stack.depth, 1)
    }

    function test_cardOpensDetail_data() {
        return [ { tag: "mouse", key: false }, { tag: "keyboard", key: true } ]
    }
    function test_cardOpensDetail(data) {
        const win = openWindow()
        const card = cardNamed(win, "Gamma Demo")
        if (data.key) {
            card.forceActiveFocus()
            keyClick(Qt.Key_Return)
        } else {
            mouseClick(card, card.width / 2, 40)
        }
        tryCompare(win.stack, "depth", 2)
        compare(Store.selectedContainerName, "Gamma Demo")
        compare(win.stack.currentItem.containerName, "Gamma Demo")
        win.stack.pop()
        tryCompare(win.stack, "depth", 1)
    }

    function test_nothingFound() {
        const win = openWindow()
        const label = findChild(home(win), "nothingFound")
        verify(!label.visible)
        Store.catalogue.displayedContainers.nameFilter = "no such container"
        Store.catalogue.displayedContainers.applyFilters()
        tryCompare(label, "visible", true)
        compare(label.text, "Nothing found!")
        compare(label.font.pixelSize, 36)
        compare(label.font.weight, Font.DemiBold)
    }

    // After a search the grid keeps the cards of the rows that left it (or
    // pools them for reuse): none of them may be reachable through the
    // accessibility interface.
    function test_onlyShownCardsAreAccessible() {
        const win = openWindow()
        const grid = home(win).entryGrid.grid
        Store.catalogue.displayedContainers.nameFilter = "beta"
        Store.catalogue.displayedContainers.applyFilters()
        tryCompare(grid, "count", 1)
        Driver.drawnAgain(win.contentItem)
        let retired = 0
        const children = grid.contentItem.children
        for (let i = 0; i < children.length; ++i)
            retired += children[i].retired === true ? 1 : 0
        verify(retired > 0, "the grid kept cards of rows that left it")
        // Spare card bodies wait out of sight, retired, wherever they were left.
        const spares = findChild(home(win), "spareCardBodies")
        verify(!spares.visible)
        for (const body of spares.waiting)
            verify(body.retired && !body.visible)

        const exposed = Driver.accessibleCards(win)
        compare(exposed.names, ["beta-shell"])
        compare(exposed.pooledExposed, 0)

        // A screen reader pressing every "Add to Cart" it finds adds only what is shown.
        compare(Driver.pressAccessible(win, "Add to Cart "), 1)
        compare(Store.cart.count, 1)
        const card = cardNamed(win, "beta-shell")
        compare(card.inCart, true)

        // Back to every entry: the reused cards are exposed again, under their new names.
        Store.catalogue.displayedContainers.nameFilter = ""
        Store.catalogue.displayedContainers.applyFilters()
        tryCompare(grid, "count", Store.catalogue.displayedContainers.count)
        Driver.drawnAgain(win.contentItem)
        const again = Driver.accessibleCards(win)
        compare(again.pooledExposed, 0)
        verify(again.names.length > 1)
        for (const name of again.names) {
            let found = false
            for (let i = 0; i < Store.catalogue.displayedContainers.count; ++i)
                found = found || Store.catalogue.displayedContainers.data(Store.catalogue.displayedContainers.index(i, 0), Qt.DisplayRole) === name
            verify(found, name)
        }
    }

    // A search rewrites the rows where they are: every card in sight that
    // still has a row stays that row's card, in its place and with its body,
    // and shows the row's new entry (so the frame draws new texts, not moved
    // cards). Narrowing and widening alike.
    function test_searchRewritesCardsInPlace() {
        const win = openWindow()
        const grid = home(win).entryGrid.grid
        const m = Store.catalogue.displayedContainers
        const all = m.count
        for (const filter of ["a", ""]) {
            const before = []
            for (let i = 0; i < m.count; ++i) {
                const card = grid.itemAtIndex(i)
                if (card)
                    before.push({ row: i, card: card, body: card.body, x: card.x, y: card.y })
            }
            Store.catalogue.displayedContainers.nameFilter = filter
            Store.catalogue.displayedContainers.applyFilters()
            verify(m.count > 0 && m.count < all || filter === "" && m.count === all)
            Driver.drawnAgain(win.contentItem)
            let kept = 0
            for (const was of before) {
                if (was.row >= m.count)
                    continue
                const card = grid.itemAtIndex(was.row)
                const tag = filter + " row " + was.row
                compare(card, was.card, tag)
                compare(card.body, was.body, tag)
                compare(card.x, was.x, tag)
                compare(card.y, was.y, tag)
                compare(card.name, m.data(m.index(was.row, 0), Qt.DisplayRole), tag)
                compare(card.body.name, card.name, tag)
                compare(card.body.summary, card.summary, tag)
                compare(card.body.parent, card, tag)
                verify(!card.retired, tag)
                ++kept
            }
            verify(kept >= 2, "rows that stay: " + kept)
        }
    }

    // A search that shows fewer rows than fit lets go of the cards below
    // them, and widening it again makes cards for the rows that come back:
    // these take spare bodies, so going back and forth between the two
    // searches makes no body after the first round.
    function test_searchReusesSpareBodies() {
        const win = openWindow(800, 480)
        const grid = home(win).entryGrid.grid
        const spares = findChild(home(win), "spareCardBodies")
        const search = filter => {
            Store.catalogue.displayedContainers.nameFilter = filter
            Store.catalogue.displayedContainers.applyFilters()
            Driver.drawnAgain(win.contentItem)
        }
        const round = () => {
            search("beta")
            search("")
        }
        round()
        const made = spares.made
        verify(made > 0)
        for (let i = 0; i < 3; ++i)
            round()
        compare(spares.made, made)
        // What waits in the spares is out of the accessibility tree.
        search("beta")
        verify(spares.waiting.length > 0)
        compare(Driver.accessibleCards(win).pooledExposed, 0)
        search("")
        compare(spares.made, made)
        compare(Driver.accessibleCards(win).pooledExposed, 0)
        // Every row in view shows its own entry in its own body.
        const m = Store.catalogue.displayedContainers
        const seen = []
        for (let i = 0; i < m.count; ++i) {
            const card = grid.itemAtIndex(i)
            if (!card)
                continue
            verify(card.body && card.body.parent === card, card.name)
            compare(card.body.name, card.name)
            // A body found by its entry's name keeps that entry's summary.
            compare(card.body.summary, card.summary, card.name)
            compare(card.body.retired, false)
            verify(seen.indexOf(card.body) < 0, card.name)
            seen.push(card.body)
        }
        // The cards in sight: a row of the small window.
        verify(seen.length >= 2)
    }

    // A filter run lays the grid out before it returns: the frame that
    // follows only draws it.
    function test_filterRunLaysOutGrid() {
        const win = openWindow()
        const grid = home(win).entryGrid.grid
        const m = Store.catalogue.displayedContainers
        for (const filter of ["beta", "a", ""]) {
            Store.catalogue.displayedContainers.nameFilter = filter
            Store.catalogue.displayedContainers.applyFilters()
            for (let i = 0; i < Math.min(3, m.count); ++i) {
                const card = grid.itemAtIndex(i)
                verify(card, filter + " " + i)
                compare(card.name, m.data(m.index(i, 0), Qt.DisplayRole))
                compare(card.retired, false)
                compare(card.body.name, card.name)
            }
        }
    }

    function test_cardWithoutSummaryKeepsItsLine() {
        const win = openWindow()
        const card = cardNamed(win, "Epsilon Runtime")
        verify(card)
        compare(card.summary, "")
        const withSummary = cardNamed(win, "delta-mqtt")
        compare(card.strip.y, withSummary.strip.y)
    }

    function test_gridLayout() {
        const win = openWindow(1920, 1080)
        const grid = home(win).entryGrid
        compare(grid.columns, Math.floor((grid.width + 1) / 251))
        compare(grid.grid.cellHeight, 301)
        const card = cardNamed(win, "delta-mqtt")
        compare(card.height, 300)
        verify(card.width >= 250)
    }

    function test_statusLineDisconnected() {
        const win = openWindow()
        const label = findChild(home(win), "statusLabel")
        compare(label.text, "Disconnected")
        compare(findChild(home(win), "statusBox").color, Theme.tertiaryYellow)
    }

    function test_stateSurvivesNotifications() {
        const win = openWindow(1280, 560)
        const h = home(win)
        const grid = h.entryGrid.grid
        const search = h.searchBar.searchField
        search.forceActiveFocus()
        keyClick("a")
        verify(grid.contentHeight > grid.height + 120)
        grid.contentY = 120
        search.cursorPosition = 0
        const card = grid.itemAtIndex(grid.count - 1)
        const name = card.name
        h.searchBar.licenseSelector.open()
        tryCompare(h.searchBar.licenseSelector, "popupOpen", true)
        // A filter run that keeps the list, a status pass, a device message.
        Store.catalogue.displayedContainers.applyFilters()
        Store.cart.addToCart(name)
        Driver.message("/corvane/_running", "[]")
        compare(grid.contentY, 120)
        compare(search.text, "a")
        compare(search.cursorPosition, 0)
        verify(h.searchBar.licenseSelector.popupOpen)
        // The same card object, changed in place.
        compare(grid.itemAtIndex(grid.count - 1), card)
        compare(card.inCart, true)
    }

    // Xvfb and remote displays get the software renderer, which leaves shader
    // effects and layer effects out: nothing shown may depend on them.
    function test_drawnWithoutShaders_data() {
        return [{tag: "wide", width: 1280, height: 800}, {tag: "device screen", width: 800, height: 480}]
    }
    function test_drawnWithoutShaders(data) {
        const win = openWindow(data.width, data.height)
        const h = home(win)
        compare(Driver.shaderItems(win), [])
        h.searchBar.licenseSelector.open()
        tryCompare(h.searchBar.licenseSelector, "popupOpen", true)
        compare(Driver.shaderItems(win), [])
    }

    function sideNames(win) {
        return Store.catalogue.categoryTree.map(s => s.name)
    }

    function test_sideBarEntries() {
        const win = openWindow()
        compare(sideNames(win), ["Demos", "New Releases", "Graphics", "Misc", "Networking"])
        const graphics = Store.catalogue.categoryTree[2]
        compare(graphics.children.map(c => c.name), ["Browsers", "Shells"])
        const side = home(win).sideBar
        // The first entry carries the highlight and keeps it.
        verify(findChild(side, "menu:Demos").highlighted)
        mouseClick(findChild(side, "menu:Networking"))
        compare(Store.catalogue.displayedContainers.sectionFilter, "Networking")
        compare(Store.catalogue.displayedContainers.subSectionFilter, "")
        verify(findChild(side, "menu:Demos").highlighted)
        verify(!findChild(side, "menu:Networking").highlighted)
    }

    function test_subsectionThenSectionHead() {
        const win = openWindow()
        const side = home(win).sideBar
        verify(!findChild(side, "menu:Shells"))
        mouseClick(findChild(side, "menu:Graphics"))
        compare(Store.catalogue.displayedContainers.sectionFilter, "Graphics")
        tryVerify(() => findChild(side, "menu:Shells") !== null)
        mouseClick(findChild(side, "menu:Shells"))
        compare(Store.catalogue.displayedContainers.sectionFilter, "Graphics")
        compare(Store.catalogue.displayedContainers.subSectionFilter, "Shells")
        compare(Store.catalogue.displayedContainers.count, 1)
        // A device message or a filter run leaves the section open.
        Store.catalogue.displayedContainers.applyFilters()
        verify(findChild(side, "menu:Shells") !== null)
        // The head again: closes, and chooses the whole section.
        const head = findChild(side, "menu:Graphics")
        wait(Qt.styleHints.mouseDoubleClickInterval + 50) // three quick taps would pair into a double click
        mouseClick(head)
        compare(Store.catalogue.displayedContainers.subSectionFilter, "")
        compare(Store.catalogue.displayedContainers.count, 1) // private entries only: availability false applies
        tryVerify(() => findChild(side, "menu:Shells") === null)
    }

    function test_compactSideBarShowsNamesAsTooltips() {
        const win = openWindow(600, 480)
        const entry = findChild(home(win).sideBar, "menu:Demos")
        tryCompare(entry, "compact", true)
        compare(entry.tip, "Demos")
        compare(entry.Accessible.name, "Demos")
        mouseClick(entry)
        compare(Store.catalogue.displayedContainers.sectionFilter, "Demos")
    }

    function test_installedEntryInCart() {
        const win = openWindow()
        Store.cart.addToCart("delta-mqtt")
        Driver.message("/corvane/_installed", '["delta-mqtt"]')
        const card = cardNamed(win, "delta-mqtt")
        tryCompare(card.strip, "label", "Already Installed")
        compare(card.strip.color, Theme.secondaryMedium)
        compare(card.isInstalled, true)
        // The overlay shows the cart and the save icons.
        const icons = findChild(card, "statusIcons")
        compare(icons.shown, ["shopping_cart", "save"])
        // Tapping the strip does nothing at all.
        const inCartBefore = card.inCart
        mouseClick(card.strip)
        compare(win.stack.depth, 1)
        compare(card.inCart, inCartBefore)
    }

    function test_beingInstalled_data() {
        return [ { tag: "strip", onStrip: true }, { tag: "picture", onStrip: false } ]
    }
    function test_beingInstalled(data) {
        const win = openWindow()
        Driver.message("/corvane/_processing", '["Gamma Demo:1.0", "delta-mqtt:1.1"]')
        const card = cardNamed(win, "Gamma Demo")
        tryCompare(card.strip, "label", "Being installed")
        compare(card.strip.color, Theme.primaryBlue)
        compare(findChild(card, "statusIcons").shown, ["new_releases", "hourglass_bottom"])
        // The header's bar tells the same.
        compare(home(win).headerBar.installBar.barText, "Installing Gamma Demo - 1 still to go")
        if (data.onStrip)
            mouseClick(card.strip)
        else
            mouseClick(card, card.width / 2, 40)
        tryCompare(win.stack, "depth", 2)
        compare(Store.selectedContainerName, "Gamma Demo")
        win.stack.pop()
    }

    function test_installBarFollowsTheDevice() {
        const win = openWindow(1000, 700)
        const bar = home(win).headerBar.installBar
        compare(bar.visible, false)
        compare(bar.width, 0)
        Driver.message("/corvane/_processing", '["cog:1", "weston:2", "node-red:3"]')
        compare(bar.barText, "Installing cog - 2 still to go")
        verify(bar.visible)
        compare(bar.width, 400)
        Driver.message("/corvane/_replication", "running")
        compare(bar.barText, "Installation to eMMC running. Please wait")
        Driver.message("/corvane/_replication", "done")
        Driver.message("/corvane/_processing", "[]")
        compare(bar.barText, "")
        compare(bar.visible, false)
    }

    function test_statusLine_data() {
        return [
            { tag: "disconnected", connected: false, auth: false, text: "Disconnected", green: false },
            { tag: "connected", connected: true, auth: false, text: "Connected : arm64(2.4.1)", green: false },
            { tag: "authenticated", connected: true, auth: true, text: "Authenticated : arm64(2.4.1)", green: true },
        ]
    }
    function test_statusLine(data) {
        const win = openWindow()
        Driver.message("/corvane/_arch", "arm64")
        Driver.message("/corvane/_version", "2.4.1")
        Driver.connection(data.connected)
        Driver.message("/corvane/_authenticate", JSON.stringify({ authenticated: data.auth }))
        const label = findChild(home(win), "statusLabel")
        tryCompare(label, "text", data.text)
        compare(findChild(home(win), "statusBox").color, data.green ? Theme.noticeGreen : Theme.tertiaryYellow)
    }
}
