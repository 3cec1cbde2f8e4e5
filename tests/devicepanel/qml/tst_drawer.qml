import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest
import "PanelHelpers.js" as Helpers

// The rail below 1000 px and the drawer it opens.
TestCase {
    id: testCase
    name: "DevicePanelDrawer"
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        ApplicationWindow {
            property alias stack: stack
            width: 999
            height: 700
            visible: true
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: HomeScreen {}
            }
        }
    }

    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    function openHome(width, height) {
        loadSpy.clear()
        const win = createTemporaryObject(windowComponent, testCase, { width: width, height: height })
        loadSpy.wait(5000)
        Driver.drawnAgain(win.contentItem)
        return win
    }

    function test_threshold_data() {
        return [
            { tag: "999", width: 999, compact: true },
            { tag: "1000", width: 1000, compact: false },
        ]
    }
    function test_threshold(data) {
        const win = openHome(data.width, 700)
        const nav = win.stack.get(0).sideNav
        compare(nav.compact, data.compact)
        compare(nav.rail.visible, data.compact)
        compare(nav.width, data.compact ? 40 : 380)
        compare(nav.x + nav.width, win.stack.get(0).width)
        if (data.compact) {
            compare(nav.panel.parent, nav.drawer.slot)
            compare(nav.rail.color, Theme.secondaryMedium)
            const caption = findChild(nav.rail, "railCaption")
            compare(caption.text, "Device Information (click to open)")
            compare(caption.rotation, -90)
            verify(!nav.panel.visible || !nav.drawer.visible)
        } else {
            compare(nav.panel.parent, nav)
            compare(nav.panel.width, 380)
            verify(nav.panel.visible)
        }
    }

    function test_drawer() {
        const win = openHome(999, 700)
        const nav = win.stack.get(0).sideNav
        const drawer = nav.drawer
        const panel = nav.panel
        verify(!drawer.opened)

        mouseClick(nav.rail.menuButton)
        tryCompare(drawer, "opened", true)
        compare(drawer.width, 380)
        compare(drawer.height, win.height)
        // Slid in to the right edge.
        tryVerify(() => panel.mapToItem(win.contentItem, 0, 0).x === win.width - 380, 3000)
        // The backdrop covers the window in secondaryDark at 75 %.
        const backdrop = Helpers.findAll(drawer.parent, "drawerBackdrop")[0]
        verify(backdrop)
        verify(backdrop.visible)
        compare(backdrop.width, win.width)
        compare(backdrop.height, win.height)
        compare(Qt.rgba(backdrop.color.r, backdrop.color.g, backdrop.color.b, 1), Theme.secondaryDark)
        fuzzyCompare(backdrop.color.a, 0.75, 0.01)

        // Typed in the drawer...
        mouseClick(panel.userField)
        keyClick("o")
        keyClick("k")
        compare(panel.userField.text, "ok")
        // ...a tap inside does not close it...
        mouseClick(panel.header)
        mouseClick(panel.installedPanel)
        verify(drawer.opened)
        // ...one on the backdrop does.
        mouseClick(win.contentItem, 20, win.height / 2)
        tryCompare(drawer, "opened", false)

        // Again, from the keyboard; Escape closes it.
        nav.rail.menuButton.forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryCompare(drawer, "opened", true)
        compare(panel.userField.text, "ok")
        mouseClick(panel.tokenField)
        keyClick(Qt.Key_Escape)
        tryCompare(drawer, "opened", false)

        // The wide form shows the same fields.
        win.width = 1200
        tryCompare(nav, "compact", false)
        compare(panel.parent, nav)
        compare(panel.userField.text, "ok")
        verify(!nav.rail.visible)
    }
}
