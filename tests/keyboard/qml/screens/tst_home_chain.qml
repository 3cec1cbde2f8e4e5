import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest


// The home screen's Tab chain, with a device connected that has no internet,
// offers replication, two screens and two installed containers (one locked,
// one the catalogue does not list).
TestCase {
    id: testCase
    name: "HomeChain"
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

    function initTestCase() {
        Driver.connection(true)
        Driver.message("/corvane/_online", '{"online": false}')
        Driver.message("/corvane/_replication_enabled", "true")
        Driver.message("/corvane/_screens_available", '["HDMI-1","DSI-1"]')
        Driver.message("/corvane/_locked", '["base"]')
        Driver.message("/corvane/_installed", '["delta","base"]')
    }

    function openWindow(width, height) {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase, { width: width, height: height })
        loadSpy.wait(5000)
        Driver.drawnAgain(win.contentItem)
        win.requestActivate()
        tryVerify(() => win.active)
        return win
    }

    // The order is the screen's reading order; written down here, not read from the screen.
    function test_chain_data() {
        const header = ["Current shopping cart", "Corvane documentation and help center"]
        const grid = ["Demos", "alpha", "Add to Cart alpha"]
        return [
            {
                tag: "1280x800", width: 1280, height: 800,
                expected: header.concat([
                    "Clear All", "Search by name", "Filter by license", "Filter by availability",
                ], grid, [
                    "Enter user name", "Enter PAT", "Enter IP Address", "Select found device", "Find devices",
                    "Authenticate", "Private network", "Install to", "Target",
                    // delta: the catalogue lists it
                    "Screen", "Start", "Remove", "Open details",
                    // base: locked, not listed
                    "Screen",
                ]),
            },
            {
                // The search bar as a column ("Clear All" last), the device panel as a rail.
                tag: "800x480", width: 800, height: 480,
                expected: header.concat([
                    "Search by name", "Filter by license", "Filter by availability", "Clear All",
                ], grid, [
                    "Device Information (click to open)",
                ]),
            },
        ]
    }
    function test_chain(data) {
        const win = openWindow(data.width, data.height)
        chain.check(win, win.stack.currentItem.headerBar.cartButton, data.expected)
    }

    // The drawer keeps the keyboard while it is open and gives it back to the rail's button.
    function test_drawer() {
        const win = openWindow(800, 480)
        const nav = win.stack.currentItem.sideNav
        nav.rail.menuButton.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(nav.drawer, "opened", true)
        const first = nav.panel.userField
        tryVerify(() => first.activeFocus)
        chain.check(win, first, [
            "Enter user name", "Enter PAT", "Enter IP Address", "Select found device", "Find devices",
            "Authenticate", "Private network", "Install to", "Target",
            "Screen", "Start", "Remove", "Open details",
            "Screen",
        ])
        keyClick(Qt.Key_Escape)
        tryCompare(nav.drawer, "opened", false)
        tryVerify(() => nav.rail.menuButton.activeFocus)
        verify(nav.rail.menuButton.visualFocus)
    }
}
