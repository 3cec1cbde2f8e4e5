import QtQuick
import QtTest
import Corvane
import CorvaneTest

TestCase {
    id: testCase
    name: "InstallBar"
    when: windowShown
    visible: true
    width: 1000
    height: 200

    Component {
        id: barComponent
        InstallBar { windowWidth: 1000 }
    }

    function test_text_data() {
        return [
            { tag: "nothing in progress", replication: false, processing: [], expected: "" },
            { tag: "one container", replication: false, processing: ["weston"], expected: "Installing weston" },
            { tag: "two containers", replication: false, processing: ["a", "b"],
              expected: "Installing a - 1 still to go" },
            { tag: "three containers", replication: false, processing: ["cog", "weston", "node-red"],
              expected: "Installing cog - 2 still to go" },
            { tag: "replication wins", replication: true, processing: ["cog", "weston"],
              expected: "Installation to eMMC running. Please wait" },
            { tag: "replication alone", replication: true, processing: [],
              expected: "Installation to eMMC running. Please wait" },
        ]
    }

    function test_text(data) {
        const bar = createTemporaryObject(barComponent, testCase)
        compare(bar.composeText(data.replication, data.processing), data.expected)
    }

    function test_emptyBarTakesNoRoom() {
        const bar = createTemporaryObject(barComponent, testCase)
        // The store reports nothing in progress at start.
        compare(bar.barText, "")
        verify(!bar.visible)
        compare(bar.implicitWidth, 0)
        compare(bar.implicitHeight, 0)
    }

    function test_shownBarIsFortyPercentOfTheWindow() {
        const bar = createTemporaryObject(barComponent, testCase)
        Driver.message("/corvane/_processing", '["cog:1.0"]')
        compare(bar.barText, "Installing cog")
        verify(bar.visible)
        compare(bar.implicitWidth, 400)
        verify(bar.implicitHeight > 0)
        Driver.message("/corvane/_processing", "[]")
        compare(bar.barText, "")
        verify(!bar.visible)
    }
}
