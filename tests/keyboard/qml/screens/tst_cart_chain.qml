import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The cart screen's Tab chain, reached from the home screen's cart button:
// two entries that can be installed and one the device cannot run, in the
// row layout and in the card layout.
TestCase {
    id: testCase
    name: "CartChain"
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

    readonly property string unsupported: "• Some of the capabilities aren't support by the device(Capabilities [display])"
                                          + " as required by this container(Capabilities [gpu])."

    function initTestCase() {
        Driver.message("/corvane/_arch", "arm64")
        Driver.message("/corvane/_capabilities", '["display"]')
        Driver.message("/corvane/_authenticate", '{"authenticated": true}')
    }

    function test_chain_data() {
        return [
            {
                tag: "rows", width: 1280, height: 800,
                expected: [
                    "Select Version", "Remove alpha",
                    "Select Version", "Remove gamma",
                    unsupported, "Remove epsilon",
                    "Go Back", "Install",
                ],
            },
            {
                tag: "cards", width: 600, height: 800,
                expected: [
                    "Select Version", "This container have no additional dependencies.", "Remove alpha",
                    "Select Version", "This container have no additional dependencies.", "Remove gamma",
                    unsupported, "Remove epsilon",
                    "Go Back", "Install",
                ],
            },
        ]
    }
    function test_chain(data) {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase, { width: data.width, height: data.height })
        loadSpy.wait(5000)
        win.requestActivate()
        tryVerify(() => win.active)
        Store.cart.clearCart()
        for (const name of ["alpha", "gamma", "epsilon"])
            Store.cart.addToCart(name)

        win.stack.currentItem.headerBar.cartButton.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(win.stack, "depth", 2)
        tryCompare(win.stack, "busy", false)
        const cart = win.stack.currentItem
        compare(cart.objectName, "cartScreen")
        Driver.drawnAgain(cart)
        keyClick(Qt.Key_Tab)
        const first = win.activeFocusItem
        compare(chain.nameOf(first), "Select Version")
        chain.check(win, first, data.expected)
    }
}
