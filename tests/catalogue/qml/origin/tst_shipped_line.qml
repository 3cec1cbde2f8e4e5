import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// Local mode on the device's screen, no saved copy, and nobody listening at
// `dataUrl`: the shipped catalogue with its line. Retry once the server is back.
TestCase {
    id: testCase
    name: "ShippedCatalogueLine"
    when: windowShown
    visible: true

    readonly property string shippedLine:
        "Shipped catalogue — the catalogue server cannot be reached."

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
        Driver.setLocal(true)
    }
    function cleanupTestCase() {
        Driver.setLocal(false)
        Driver.startServer()
    }

    function test_shippedThenRetry() {
        Driver.removeSavedCatalogue()
        Driver.stopServer()
        const win = createTemporaryObject(windowComponent, testCase, { width: 800, height: 480 })
        const home = win.stack.get(0)
        const line = findChild(home, "catalogueOriginLine")
        const text = findChild(line, "catalogueOriginText")
        const retry = findChild(line, "catalogueRetry")
        compare(AppConfig.isLocal, true)

        tryCompare(line, "visible", true)
        compare(text.text, shippedLine)
        compare(text.Accessible.name, shippedLine)
        compare(retry.Accessible.name, "Retry")
        verify(home.entryGrid.grid.count > 0)
        verify(!text.truncated)
        const r = retry.mapToItem(win.contentItem, 0, 0)
        verify(r.x >= 0 && r.x + retry.width <= win.width)
        verify(r.y >= 0 && r.y + retry.height <= win.height)

        verify(Driver.startServer())
        Driver.serve(["A", "B"], "Fresh summary")
        retry.Accessible.pressAction()
        tryCompare(line, "visible", false)
        compare(home.entryGrid.grid.count, 2)
    }
}
