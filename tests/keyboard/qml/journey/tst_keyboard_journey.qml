import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// From a fresh window to a container installed, started, stopped and removed
// on the simulated device, with the keyboard alone: Tab, Shift+Tab, Enter,
// Space and typing. The checks read the window and the store; every step
// waits for a state.
Item {
    id: root
    width: 1280
    height: 800

    SignalSpy { id: infoSpy; target: Store.notices; signalName: "infoMsgShown" }

    TestCase {
        id: test
        name: "KeyboardJourney"
        when: windowShown

        property var win: null

        function nameOf(item) {
            if (!item)
                return "(nothing)"
            return item.Accessible.name !== "" ? item.Accessible.name : item.Accessible.description
        }
        // The installed row an item belongs to, or null.
        function rowOf(item) {
            for (let p = item; p; p = p.parent) {
                if (p.tabStops !== undefined && p.running !== undefined)
                    return p
            }
            return null
        }
        // Presses `key` until the focus is on a control that `wanted` accepts,
        // at most a few times round the screen.
        function pressUntil(key, wanted, what) {
            for (let i = 0; i < 80; ++i) {
                if (wanted(win.activeFocusItem))
                    return win.activeFocusItem
                keyClick(key)
            }
            fail("Tab never reached " + what + "; it stopped on " + nameOf(win.activeFocusItem))
        }
        function tabTo(name) { return pressUntil(Qt.Key_Tab, item => nameOf(item) === name, name) }
        function backTabTo(name) { return pressUntil(Qt.Key_Backtab, item => nameOf(item) === name, name) }
        function tabToRow(control, rowName) {
            return pressUntil(Qt.Key_Tab, item => nameOf(item) === control && rowOf(item) !== null
                                                  && rowOf(item).name === rowName, control + " of " + rowName)
        }
        function type(text) {
            for (const c of text)
                keyClick(c)
        }
        function stack() { return findChild(win.contentItem, "screens") }

        function test_journey() {
            verify(Driver.ready, "the broker or the simulator did not start")
            const component = Qt.createComponent("qrc:/qt/qml/Corvane/screens/MyApp.qml")
            compare(component.status, Component.Ready, component.errorString())
            win = createTemporaryObject(component, root, { width: 1280, height: 800 })
            win.requestActivate()
            tryVerify(() => win.active)
            tryCompare(Store.catalogue, "isLoading", false, 10000)

            // 1. Address, user name and token.
            const user = tabTo("Enter user name")
            type("operator")
            keyClick(Qt.Key_Tab)
            compare(nameOf(win.activeFocusItem), "Enter PAT")
            const token = win.activeFocusItem
            type("pat-123")
            keyClick(Qt.Key_Tab)
            compare(nameOf(win.activeFocusItem), "Enter IP Address")
            const address = win.activeFocusItem
            type("127.0.0.1")
            compare(user.text, "operator")
            compare(token.text, "pat-123")
            compare(address.text, "127.0.0.1")

            // 2. Authenticate.
            tabTo("Authenticate")
            keyClick(Qt.Key_Return)
            tryCompare(Store.device, "authenticated", true, 15000)
            tryCompare(Store.device, "deviceArch", "arm64")

            // 3. Find the entry with the search field.
            tabTo("Search by name")
            type("delt")
            tryCompare(Store.catalogue.displayedContainers, "count", 1)

            // 4. Into the cart from its strip.
            tabTo("Add to Cart delta")
            keyClick(Qt.Key_Space)
            tryCompare(Store.cart, "count", 1)
            compare(nameOf(win.activeFocusItem), "Remove from cart delta")

            // 5. Open the cart and install.
            backTabTo("Current shopping cart")
            keyClick(Qt.Key_Return)
            tryVerify(() => stack().currentItem.objectName === "cartScreen")
            tryCompare(stack(), "busy", false)
            const cart = stack().currentItem
            tryCompare(cart.installButton, "enabled", true)
            tabTo("Install")
            keyClick(Qt.Key_Return)
            tryCompare(infoSpy, "count", 1)
            compare(infoSpy.signalArguments[0][0], "Initiated installation of 1 container(s).")
            // A fresh home screen replaces the cart; the device installs the entry.
            tryVerify(() => stack().depth === 1 && stack().currentItem.headerBar !== undefined, 5000)
            tryCompare(stack(), "busy", false)
            tryVerify(() => Store.device.installedContainers.indexOf("delta") >= 0, 15000)
            tryVerify(() => Store.device.processingContainers.length === 0, 15000)

            // 6. Start, stop and remove it from its installed row.
            tabToRow("Start", "delta")
            keyClick(Qt.Key_Return)
            tryVerify(() => Store.device.runningContainers.indexOf("delta") >= 0, 10000)
            // The same button, now for stopping, keeps the focus.
            tryCompare(win.activeFocusItem, "tip", "Stop")
            compare(rowOf(win.activeFocusItem).name, "delta")
            keyClick(Qt.Key_Space)
            tryVerify(() => Store.device.runningContainers.indexOf("delta") < 0, 10000)
            tryCompare(win.activeFocusItem, "tip", "Start")
            keyClick(Qt.Key_Tab)
            compare(nameOf(win.activeFocusItem), "Remove")
            compare(rowOf(win.activeFocusItem).name, "delta")
            keyClick(Qt.Key_Return)
            tryVerify(() => Store.device.installedContainers.indexOf("delta") < 0, 10000)
            // The keyboard is not lost with the row.
            keyClick(Qt.Key_Tab)
            verify(win.activeFocusItem !== null && win.activeFocusItem.visible,
                   "the focus was lost with the removed row: " + nameOf(win.activeFocusItem))
        }
    }
}
