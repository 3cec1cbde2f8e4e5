import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// Outside texts reach the real window unchanged: every text item that shows
// one draws plain text, and what it draws equals what came in.
Item {
    id: root
    width: 400
    height: 300

    SignalSpy {
        id: loaded
        target: Store
        signalName: "containersLoaded"
    }

    TestCase {
        id: test
        name: "HostileText"
        when: windowShown

        property var window: null

        // Every text-drawing item under `item` (popups included), with its format.
        function collect(item, out) {
            if (!item)
                return out
            if (item.textFormat !== undefined && typeof item.text === "string" && item.visible)
                out.push({ text: item.text, format: item.textFormat, item: item })
            for (let i = 0; i < item.children.length; ++i)
                collect(item.children[i], out)
            return out
        }
        function drawn() {
            return collect(window.contentItem.parent, [])
        }
        // No text item that shows an outside text may interpret it.
        function verifyAllPlain(where) {
            for (const t of drawn()) {
                if (t.text.indexOf("zq") < 0)
                    continue
                compare(t.format, Text.PlainText, where + ": " + t.text)
            }
        }
        function shows(list, text) {
            return list.some(t => t.text === text && t.format === Text.PlainText)
        }

        function initTestCase() {
            const component = Qt.createComponent("qrc:/qt/qml/Corvane/screens/MyApp.qml")
            compare(component.status, Component.Ready, component.errorString())
            window = component.createObject(root, { width: 1280, height: 800 })
            verify(window)
            tryVerify(() => loaded.count > 0 && !Store.isLoading, 10000)
            compare(Store.displayedContainers.count, Driver.texts.length)
            Driver.sendDeviceState()
            waitForRendering(window.contentItem)
        }

        function cleanupTestCase() { window.destroy() }

        function home() { return findChild(window.contentItem, "screens").currentItem }

        function test_1_cardsAndSections() {
            const grid = home().entryGrid.grid
            for (const text of Driver.texts) {
                let index = -1
                const m = Store.displayedContainers
                for (let i = 0; i < m.count; ++i)
                    if (m.data(m.index(i, 0), Qt.DisplayRole) === text)
                        index = i
                verify(index >= 0, "no entry " + text + " among " + m.count)
                grid.positionViewAtIndex(index, GridView.Contain)
                waitForRendering(grid)
                // The name and the summary (the same text here), each drawn as given.
                const texts = collect(grid.itemAtIndex(index), [])
                verify(texts.filter(t => t.text === text && t.format === Text.PlainText).length >= 2,
                       "card " + text)
            }
            // The section menu names each section as it came.
            const menu = drawn()
            for (const text of Driver.texts)
                verify(shows(menu, text), "section " + text)
            verifyAllPlain("home")
        }

        function test_2_deviceErrors() {
            Driver.sendDeviceState()
            tryVerify(() => shows(drawn(), "• " + Driver.texts[0]), 5000, "the error bar")
            const lines = drawn()
            for (const text of Driver.texts)
                verify(shows(lines, "• " + text), "error line " + text)
            verifyAllPlain("error bar")
        }

        function test_3_licenceChoices() {
            const select = findChild(window.contentItem, "licenseSelector")
            verify(select)
            select.open()
            tryCompare(select, "popupOpen", true)
            waitForRendering(window.contentItem)
            const choices = drawn()
            for (const text of Driver.texts)
                verify(shows(choices, text), "licence " + text)
            verifyAllPlain("licence choices")
            select.apply()
            tryCompare(select, "popupOpen", false)
        }

        function test_4_narrowSideBarTooltips() {
            window.width = 600
            tryCompare(home(), "sideBarCompact", true)
            waitForRendering(window.contentItem)
            for (const text of Driver.texts.slice(0, 4)) {
                const entry = findChild(window.contentItem, "menu:" + text)
                verify(entry, text)
                compare(entry.tip, text)
                mouseMove(entry, entry.width / 2, entry.height / 2)
                tryCompare(entry, "tipShown", true)
                const tips = drawn()
                verify(shows(tips, text), "tooltip " + text)
                verifyAllPlain("tooltip " + text)
                mouseMove(window.contentItem, window.width - 5, window.height - 5)
                tryCompare(entry, "tipShown", false)
            }
            window.width = 1280
        }
    }
}
