import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The unsupported-base-image dialog in the launcher's window, opened by the
// probe of a device that has not announced its architecture (this file's
// store never hears one): the keyboard goes to its link and stays there,
// Escape dismisses it and the focus is back where it was.
Item {
    id: root
    width: 1280
    height: 800

    TabChain { id: chain; testCase: test }
    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    TestCase {
        id: test
        name: "UnsupportedImageDialog"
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
            const win = openApp()
            const cartButton = stackOf(win).currentItem.headerBar.cartButton
            cartButton.forceActiveFocus(Qt.TabFocusReason)
            // The device has not announced its architecture when the probe comes.
            Driver.message("null", "0")
            let link = null
            tryVerify(() => (link = findChild(win.contentItem.parent, "updateLink")) !== null && link.visible)
            tryVerify(() => link.activeFocus)
            verify(link.visible)
            compare(chain.nameOf(link), "Click here to learn how to update the base image")
            keyClick(Qt.Key_Tab)
            compare(win.activeFocusItem, link)
            keyClick(Qt.Key_Backtab)
            compare(win.activeFocusItem, link)
            Driver.clearOpenedUrls()
            keyClick(Qt.Key_Return)
            compare(Driver.openedUrls, [AppConfig.documentationUrl])
            keyClick(Qt.Key_Escape)
            tryCompare(link, "visible", false)
            tryVerify(() => cartButton.activeFocus)
        }
    }
}
