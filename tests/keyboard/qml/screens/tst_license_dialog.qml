import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The licence terms dialog in the launcher's window: the keyboard goes into
// it when it opens, stays inside while it shows, Escape dismisses it and the
// focus is back where it was.
Item {
    id: root
    width: 1280
    height: 800

    TabChain { id: chain; testCase: test }
    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    TestCase {
        id: test
        name: "LicenseDialog"
        when: windowShown

        function openApp() {
            const component = Qt.createComponent("qrc:/qt/qml/Corvane/screens/MyApp.qml")
            compare(component.status, Component.Ready, component.errorString())
            loadSpy.clear()
            const win = createTemporaryObject(component, root, { width: 1280, height: 800 })
            loadSpy.wait(5000)
            win.requestActivate()
            tryVerify(() => win.active)
            return win
        }
        function stackOf(win) { return findChild(win.contentItem, "screens") }

        function test_keys() {
            Driver.message("/corvane/_arch", "arm64")
            Driver.message("/corvane/_authenticate", '{"authenticated": true}')
            const win = openApp()
            const stack = stackOf(win)
            Store.cart.addToCart("gamma")
            stack.currentItem.headerBar.cartButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => stack.currentItem.objectName === "cartScreen")
            tryCompare(stack, "busy", false)
            const cart = stack.currentItem
            const install = cart.installButton
            tryCompare(install, "enabled", true)
            install.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            let dialog = null
            tryVerify(() => (dialog = findChild(win.contentItem.parent, "licenseDialog")) !== null)
            tryCompare(dialog, "opened", true)
            compare(chain.nameOf(win.activeFocusItem), "Hide gamma requires Gamma terms")
            chain.check(win, win.activeFocusItem, ["Hide gamma requires Gamma terms", "Dismiss", "Accept"])
            // Enter on the arrow folds the text away, as a tap does.
            keyClick(Qt.Key_Return)
            compare(chain.nameOf(win.activeFocusItem), "Show gamma requires Gamma terms")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(Store.cart.count, 1)
            compare(stack.currentItem, cart)
            tryVerify(() => install.activeFocus)
        }
    }
}
