import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// A saved copy shows at once; the server accepts and never answers, so after
// the stall the line says where the catalogue comes from. Retry, once the
// server answers, brings the download and the line goes.
TestCase {
    id: testCase
    name: "SavedCatalogueLine"
    when: windowShown
    visible: true

    readonly property string savedLine:
        "Saved catalogue from 4 Mar 2025, 05:06 — the catalogue server cannot be reached."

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

    function initTestCase() {
        Driver.setStallMs(400)
    }

    function names(prefix, count) {
        const out = []
        for (let i = 0; i < count; ++i)
            out.push(prefix + "-" + (i < 10 ? "0" : "") + i)
        return out
    }

    // Every part of the line inside the window, its text whole.
    function checkFits(win, home) {
        const line = findChild(home, "catalogueOriginLine")
        const text = findChild(line, "catalogueOriginText")
        const retry = findChild(line, "catalogueRetry")
        verify(line.visible)
        verify(!text.truncated, "the line's text is cut at " + win.width)
        const r = retry.mapToItem(win.contentItem, 0, 0)
        verify(r.x >= 0 && r.x + retry.width <= win.width, "Retry outside the window")
        verify(r.y >= 0 && r.y + retry.height <= win.height)
        const t = text.mapToItem(win.contentItem, 0, 0)
        verify(t.x >= 0 && t.x + text.width <= r.x)
        // The grid keeps most of the height.
        verify(home.entryGrid.height > win.height / 3)
    }

    function test_savedThenLineThenRetry() {
        Driver.removeSavedCatalogue()
        verify(Driver.saveCatalogue(names("saved", 12), "Saved summary"))
        Driver.serveSilent()
        const win = createTemporaryObject(windowComponent, testCase, { width: 1280, height: 800 })
        const home = win.stack.get(0)
        const line = findChild(home, "catalogueOriginLine")
        const text = findChild(line, "catalogueOriginText")
        const retry = findChild(line, "catalogueRetry")

        // The saved copy fills the grid while the download is still under way.
        tryCompare(Store.catalogue, "isLoading", false)
        compare(home.entryGrid.grid.count, 12)

        tryCompare(line, "visible", true)
        compare(text.text, savedLine)
        compare(text.textFormat, Text.PlainText)
        compare(text.Accessible.name, savedLine)
        compare(retry.text, "Retry")
        compare(retry.Accessible.name, "Retry")
        compare(home.entryGrid.grid.count, 12)
        Driver.drawnAgain(win.contentItem) // laid out
        checkFits(win, home)
        win.width = 800
        win.height = 480
        Driver.drawnAgain(win.contentItem)
        checkFits(win, home)

        // Still no answer: Retry changes nothing.
        mouseClick(retry)
        compare(Store.catalogue.retrying, true)
        compare(retry.enabled, false)
        tryCompare(Store.catalogue, "retrying", false)
        compare(line.visible, true)
        compare(text.text, savedLine)

        // A server that answers at once may still take a while on a busy machine.
        Driver.setStallMs(60000)
        Driver.serve(names("fresh", 3), "Fresh summary")
        mouseClick(retry)
        tryCompare(line, "visible", false)
        compare(Store.catalogue.originNotice, "")
        compare(home.entryGrid.grid.count, 3)
    }
}
