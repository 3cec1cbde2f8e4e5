import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The detail screen's Tab chain, reached and left by the keyboard from the
// home grid: an entry with a video, two links, a superseding entry and two
// recommended ones, one of which the catalogue lacks.
TestCase {
    id: testCase
    name: "DetailChain"
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        ApplicationWindow {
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
    TabChain { id: chain; testCase: testCase }
    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    function openWindow() {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase)
        loadSpy.wait(5000)
        Driver.drawnAgain(win.contentItem)
        win.requestActivate()
        tryVerify(() => win.active)
        return win
    }
    function inside(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    function test_chain() {
        const win = openWindow()
        const home = win.stack.currentItem
        const card = home.entryGrid.grid.currentItem
        compare(card.name, "alpha")
        card.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(win.stack, "depth", 2)
        tryCompare(win.stack, "busy", false)
        const detail = win.stack.currentItem
        compare(detail.entryName, "alpha")
        Driver.drawnAgain(detail)
        // The keys now work the detail screen, not the home screen under it.
        verify(inside(win.activeFocusItem, detail), "the focus stayed behind on " + chain.nameOf(win.activeFocusItem))
        keyClick(Qt.Key_Tab)
        compare(chain.nameOf(win.activeFocusItem), "Add to Cart")

        chain.check(win, detail.facts.cartControl, [
            "Add to Cart", "Check Code", "Go Back", "Play video",
            // superseded by
            "gamma", "Add to Cart gamma",
            // the description's links
            "https://alpha.example/docs", "help@alpha.example",
            // recommended: beta, and "ghost", which the catalogue lacks and which has no action
            "beta", "Add to Cart beta",
        ])

        // Back on the home screen, the keyboard is where it was.
        detail.facts.goBackButton.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(win.stack, "depth", 1)
        tryCompare(win.stack, "busy", false)
        tryVerify(() => card.activeFocus)
    }
}
