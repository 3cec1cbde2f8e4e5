import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The saved copy on screen while the download is held back; someone searches,
// scrolls, fills the cart and opens a drop-down. Then the download arrives and
// replaces the entries in place: all of that stays, and no list is reset.
TestCase {
    id: testCase
    name: "SavedCatalogueReplacedInPlace"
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

    function names(prefix, count) {
        const out = []
        for (let i = 0; i < count; ++i)
            out.push(prefix + "-" + (i < 10 ? "0" : "") + i)
        return out
    }

    function test_replacedInPlace() {
        const saved = names("entry", 40).concat(["other-1"])
        const fresh = saved.filter(n => n !== "entry-05").concat(["entry-new", "other-2"])
        // Held back for as long as the test works on the saved copy.
        Driver.setStallMs(600000)
        Driver.removeSavedCatalogue()
        verify(Driver.saveCatalogue(saved, "Saved summary"))
        Driver.serveHeld(fresh, "Fresh summary")
        Driver.testModels()

        const win = createTemporaryObject(windowComponent, testCase, { width: 1280, height: 800 })
        const home = win.stack.get(0)
        const grid = home.entryGrid.grid
        const line = findChild(home, "catalogueOriginLine")
        tryCompare(Store.catalogue, "isLoading", false)
        compare(Store.catalogue.origin, Catalogue.Saved)
        compare(grid.count, saved.length)
        tryVerify(() => Driver.heldRequests() === 1)
        compare(line.visible, false)

        // At work on the saved copy.
        const search = home.searchBar.searchField
        search.forceActiveFocus()
        keyClick(Qt.Key_E); keyClick(Qt.Key_N); keyClick(Qt.Key_T)
        compare(Store.catalogue.displayedContainers.nameFilter, "ent")
        compare(grid.count, 40)
        Store.cart.addToCart("entry-30")
        compare(Store.cart.count, 1)
        grid.contentY = 900
        Driver.drawnAgain(win.contentItem)
        const contentY = grid.contentY
        verify(contentY > 0)
        home.searchBar.licenseSelector.open()
        tryCompare(home.searchBar.licenseSelector, "popupOpen", true)
        const focused = win.activeFocusItem
        verify(focused !== null)

        Driver.release()
        tryVerify(() => Store.catalogue.origin === Catalogue.Downloaded)
        Driver.drawnAgain(win.contentItem)
        compare(Driver.resets(), 0)
        compare(grid.contentY, contentY)
        compare(search.text, "ent")
        compare(Store.catalogue.displayedContainers.nameFilter, "ent")
        compare(grid.count, 40) // entry-05 went, entry-new came; other-2 is not searched for
        compare(Store.cart.count, 1)
        compare(home.searchBar.licenseSelector.popupOpen, true)
        compare(win.activeFocusItem, focused)
        compare(line.visible, false)
        // The rows show the download's texts.
        const model = Store.catalogue.displayedContainers
        compare(model.data(model.index(0, 0), ContainerListModel.SummaryRole), "Fresh summary")
    }
}
