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
        target: Store.catalogue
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
            tryVerify(() => loaded.count > 0 && !Store.catalogue.isLoading, 10000)
            compare(Store.catalogue.displayedContainers.count, Driver.texts.length)
            Driver.sendDeviceState()
            Driver.drawnAgain(window.contentItem)
        }

        function cleanupTestCase() { window.destroy() }

        function home() { return findChild(window.contentItem, "screens").currentItem }

        function test_1_cardsAndSections() {
            const grid = home().entryGrid.grid
            for (const text of Driver.texts) {
                let index = -1
                const m = Store.catalogue.displayedContainers
                for (let i = 0; i < m.count; ++i)
                    if (m.data(m.index(i, 0), Qt.DisplayRole) === text)
                        index = i
                verify(index >= 0, "no entry " + text + " among " + m.count)
                grid.positionViewAtIndex(index, GridView.Contain)
                Driver.drawnAgain(grid)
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
            Driver.drawnAgain(window.contentItem)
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
            Driver.drawnAgain(window.contentItem)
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

        function stack() { return findChild(window.contentItem, "screens") }
        // The home screen, also under a screen opened on top of it.
        function homeBelow() { return stack().get(0) }
        function plainCount(list, text) {
            return list.filter(t => t.text === text && t.format === Text.PlainText).length
        }
        // The description's paragraphs as drawn: one text, or its words and
        // links in order with the blanks the tokens leave after themselves.
        function paragraphsDrawn(item, out) {
            if (!item)
                return out
            if (item.modelData !== undefined && item.modelData !== null
                    && item.modelData.tokens !== undefined && item.item) {
                const shown = item.item
                if (shown.text !== undefined) {
                    out.push({ text: shown.text, plain: shown.textFormat === Text.PlainText, links: [] })
                } else {
                    let text = ""
                    let plain = true
                    const links = []
                    for (let k = 0; k < shown.children.length; ++k) {
                        const token = shown.children[k]
                        if (token.link === undefined)
                            continue
                        text += token.text + (token.rightPadding > 0 ? " " : "")
                        plain = plain && token.textFormat === Text.PlainText
                        if (token.isLink)
                            links.push({ text: token.text, link: token.link })
                    }
                    out.push({ text: text, plain: plain, links: links })
                }
                return out
            }
            for (let i = 0; i < item.children.length; ++i)
                paragraphsDrawn(item.children[i], out)
            return out
        }

        function test_5_detailScreens() {
            const n = Driver.texts.length
            for (let i = 0; i < n; ++i) {
                const text = Driver.texts[i]
                homeBelow().openDetail(text)
                tryVerify(() => stack().currentItem.containerName === text && !stack().busy, 5000, text)
                const screen = stack().currentItem
                Driver.drawnAgain(screen)
                // Name, summary and its category, each as given.
                verify(plainCount(collect(screen.facts, []), text) >= 3, "facts of " + text)
                // Both paragraphs drawn as they came; the address is a link with its text as written.
                const paragraphs = paragraphsDrawn(screen.description, [])
                compare(paragraphs.length, 2, text)
                compare(paragraphs[0].text, text)
                verify(paragraphs[0].plain, text)
                compare(paragraphs[1].text, "zq8&amp; https://x.example/zq8?a=1&b=2 zq8<b>")
                verify(paragraphs[1].plain, text)
                compare(paragraphs[1].links.length, 1, text)
                compare(paragraphs[1].links[0].text, "https://x.example/zq8?a=1&b=2")
                compare(paragraphs[1].links[0].link, "https://x.example/zq8?a=1&b=2")
                // The recommended entry's card: its name and summary.
                const next = Driver.texts[(i + 1) % n]
                verify(screen.recommendedStrip.visible, text)
                verify(plainCount(collect(screen.recommendedStrip, []), next) >= 2, "recommended " + next)
                verifyAllPlain("detail of " + text)
                screen.goBack()
                tryVerify(() => stack().currentItem === homeBelow() && !stack().busy, 5000, "back from " + text)
            }
        }

        function test_6_cartScreen() {
            // Nothing installed any more, the device authenticated: every entry goes into the cart.
            Driver.message("/corvane/_installed", "[]")
            Driver.message("/corvane/_authenticate", '{"authenticated": true}')
            for (const text of Driver.texts)
                Store.cart.addToCart(text)
            homeBelow().openCart()
            tryVerify(() => stack().currentItem.objectName === "cartScreen" && !stack().busy, 5000)
            const screen = stack().currentItem
            const list = findChild(screen, "cartList")
            verify(list)
            compare(list.count, Driver.texts.length)
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                Driver.drawnAgain(list)
                const row = list.itemAtIndex(i)
                verify(row, "row " + i)
                verify(Driver.texts.indexOf(row.name) >= 0, row.name)
                const texts = collect(row, [])
                verify(plainCount(texts, row.name) >= 1, "row " + row.name)
                for (const dependency of row.mandatoryDependencies)
                    verify(plainCount(texts, dependency) >= 1, "chip " + dependency)
                // The version choices, each as given; the chosen one shows in the box.
                const versions = row.versionDropdown
                verify(versions.visible, row.name)
                versions.open()
                tryCompare(versions, "popupOpen", true)
                Driver.drawnAgain(window.contentItem)
                const choices = drawn()
                for (const version of row.versions)
                    verify(shows(choices, version), "version " + version)
                verifyAllPlain("versions of " + row.name)
                const version = row.versions[row.versions.length - 1]
                versions.choose(version)
                tryCompare(versions, "popupOpen", false)
                verify(plainCount(collect(versions, []), version) >= 1, "chosen " + version)
            }
            verifyAllPlain("cart")

            // Install asks for the licence terms, titled with the texts as they came.
            verify(screen.installEnabled)
            screen.install()
            // The dialog is made on the first request.
            let dialog = null
            tryVerify(() => (dialog = findChild(window, "licenseDialog")) !== null)
            tryCompare(dialog, "opened", true)
            Driver.drawnAgain(window.contentItem)
            const titles = drawn()
            for (const text of Driver.texts)
                verify(shows(titles, text), "terms " + text)
            verifyAllPlain("licence terms")
            dialog.close()
            tryCompare(dialog, "visible", false)
        }
    }
}
