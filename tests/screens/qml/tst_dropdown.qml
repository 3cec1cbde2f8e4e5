import QtQuick
import QtQuick.Controls
import QtTest
import Corvane

TestCase {
    id: testCase
    name: "Dropdown"
    when: windowShown
    visible: true
    width: 600
    height: 500

    Component {
        id: dropdownComponent
        Dropdown {}
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "chosen" }
    }

    function listOf(dropdown) {
        return findChild(dropdown, "dropdownList")
    }

    function test_defaults() {
        const d = createTemporaryObject(dropdownComponent, testCase, { hint: "Screen" })
        compare(d.width, 135)
        compare(d.height, 30)
        compare(d.currentValue, null)
        compare(d.reverseOrder, false)
    }

    function test_order_data() {
        return [
            { tag: "as given", reverse: false, expected: ["1.0", "1.1", "1.2"] },
            { tag: "reversed", reverse: true, expected: ["1.2", "1.1", "1.0"] },
        ]
    }
    function test_order(data) {
        const d = createTemporaryObject(dropdownComponent, testCase,
                                        { values: ["1.0", "1.1", "1.2"], reverseOrder: data.reverse })
        compare(d.shownValues, data.expected)
        // The given list itself stays as it was.
        compare(d.values, ["1.0", "1.1", "1.2"])
    }

    function test_choosingSetsValueThenReports() {
        const d = createTemporaryObject(dropdownComponent, testCase,
                                        { hint: "Version", values: ["1.0", "1.1"], selectedValue: "1.0" })
        const spy = createTemporaryObject(spyComponent, testCase, { target: d })
        let seenCurrent = null
        d.chosen.connect(v => seenCurrent = d.currentValue)
        mouseClick(d)
        tryCompare(d, "popupOpen", true)
        const list = listOf(d)
        verify(list)
        tryVerify(() => list.itemAtIndex(1) !== null)
        mouseClick(list.itemAtIndex(1))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "1.1")
        compare(seenCurrent, "1.1")
        tryCompare(d, "popupOpen", false)
    }

    function test_keyboardOpensAndChooses() {
        const d = createTemporaryObject(dropdownComponent, testCase,
                                        { hint: "Version", values: ["a", "b", "c"] })
        const spy = createTemporaryObject(spyComponent, testCase, { target: d })
        d.forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryCompare(d, "popupOpen", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "b")
    }

    function test_newSelectedValueReplacesCurrent() {
        const d = createTemporaryObject(dropdownComponent, testCase,
                                        { values: ["x", "y"], selectedValue: "x" })
        d.choose("y")
        compare(d.currentValue, "y")
        d.selectedValue = "x"
        compare(d.currentValue, "x")
    }

    function test_longListIsBoundedAndScrolls() {
        const many = []
        for (let i = 0; i < 30; ++i)
            many.push("screen-" + i + "-with-a-rather-long-name-that-goes-on")
        const d = createTemporaryObject(dropdownComponent, testCase, { values: many, width: 400 })
        d.open()
        const list = listOf(d)
        tryVerify(() => list.height > 0)
        const popup = findChild(d, "dropdownPopup")
        verify(popup.height <= 150)
        verify(popup.width <= 250)
        compare(list.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
    }

    function test_shortListHasNoScrollBar() {
        const d = createTemporaryObject(dropdownComponent, testCase, { values: ["a", "b"] })
        d.open()
        const list = listOf(d)
        tryVerify(() => list.height > 0)
        compare(list.ScrollBar.vertical.policy, ScrollBar.AlwaysOff)
    }
}
