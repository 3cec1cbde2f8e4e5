import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// From an empty cart to containers installed on the simulated device, through
// the launcher's own window: every step is a tap, every check waits for a state.
Item {
    id: root
    width: 1280
    height: 800

    SignalSpy { id: infoSpy; target: Store.notices; signalName: "infoMsgShown" }
    SignalSpy { id: errorSpy; target: Store.notices; signalName: "errorMsgShown" }
    SignalSpy { id: loadSpy; target: Store.catalogue; signalName: "containersLoaded" }

    TestCase {
        name: "InstallJourney"
        when: windowShown

        readonly property var installOrder: ["web-runtime", "web-app", "licensed-codec"]

        function cardOf(home, name) {
            const grid = home.entryGrid.grid
            const model = Store.catalogue.displayedContainers
            for (let i = 0; i < model.count; ++i) {
                if (model.data(model.index(i, 0), Qt.DisplayRole) !== name)
                    continue
                grid.positionViewAtIndex(i, GridView.Contain)
                return grid.itemAtIndex(i)
            }
            return null
        }
        function cartRow(cart, name) {
            const view = cart.cartView.item
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i)
                if (item && item.name === name)
                    return item
            }
            return null
        }
        function installed(names) {
            return names.every(name => Store.device.installedContainers.indexOf(name) >= 0)
        }

        function test_journey() {
            verify(Driver.ready, "broker, simulator or observer did not start")
            const component = Qt.createComponent("qrc:/qt/qml/Corvane/screens/MyApp.qml")
            compare(component.status, Component.Ready, component.errorString())
            const win = createTemporaryObject(component, root, { width: 1280, height: 800 })
            const stack = findChild(win.contentItem, "screens")
            const notice = findChild(win.contentItem.parent, "cartNotice")
            verify(stack && notice)
            const home = stack.currentItem
            tryCompare(Store.catalogue, "isLoading", false, 10000)
            compare(Store.catalogue.containers.count, 3)

            // Connect and authenticate at the simulated device.
            Store.device.authentication("tester", "token", "127.0.0.1")
            tryCompare(Store.device, "authenticated", true, 10000)
            tryCompare(Store.device, "deviceArch", "arm64")

            // Add an entry with a dependency, then one with additional terms.
            let card = null
            tryVerify(() => (card = cardOf(home, "web-app")) !== null)
            Driver.drawnAgain(home)
            compare(card.strip.label, "Add to Cart")
            mouseClick(card.strip)
            compare(Store.cart.count, 2)
            // The other from its detail page.
            card = cardOf(home, "licensed-codec")
            mouseClick(card, card.width / 2, 20)
            tryVerify(() => stack.depth === 2 && stack.currentItem.facts !== undefined)
            tryCompare(stack, "busy", false)
            const detail = stack.currentItem
            compare(detail.entryName, "licensed-codec")
            Driver.drawnAgain(detail)
            mouseClick(detail.facts.cartControl)
            compare(Store.cart.count, 3)
            mouseClick(detail.facts.goBackButton)
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)

            // Open the cart and pick a version.
            mouseClick(home.headerBar.cartButton)
            tryVerify(() => stack.currentItem.objectName === "cartScreen")
            tryCompare(stack, "busy", false)
            const cart = stack.currentItem
            compare(Store.cart.list.count, 3)
            const dropdown = cartRow(cart, "web-app").versionDropdown
            compare(dropdown.currentValue, "latest")
            mouseClick(dropdown)
            tryVerify(() => dropdown.popupOpen)
            const list = findChild(dropdown, "dropdownList")
            compare(list.itemAtIndex(0).modelData, "2.0")
            mouseClick(list.itemAtIndex(0))
            compare(dropdown.currentValue, "2.0")
            compare(cart.planLines.map(line => line.text), [
                "web-runtime:latest — required by web-app, also requested",
                "web-app:2.0 — requested",
                "licensed-codec:latest — requested",
            ])
            verify(cart.installButton.enabled)

            // Refusing the terms sends nothing and keeps the cart.
            mouseClick(cart.installButton)
            // The dialog is made on the first request.
            let dialog = null
            tryVerify(() => (dialog = findChild(win.contentItem.parent, "licenseDialog")) !== null)
            tryCompare(dialog, "opened", true)
            const terms = findChild(dialog.contentItem, "termsContent")
            tryCompare(terms, "text", "Codec licence text, <b>plain</b>.", 5000)
            compare(terms.textFormat, Text.PlainText)
            mouseClick(findChild(dialog.footer, "dismissButton"))
            tryCompare(dialog, "visible", false)
            tryCompare(errorSpy, "count", 1)
            compare(errorSpy.signalArguments[0][0], "Additional terms not accepted.")
            compare(Store.cart.count, 3)
            compare(stack.currentItem, cart)
            // A marker through the same connection: anything sent before it arrives first.
            Store.device.installContainers([])
            tryVerify(() => Driver.installCommands().length === 1, 5000)
            compare(Driver.installCommands(), ["[]"])

            // The warning notice lies over the buttons until it goes.
            tryCompare(notice, "visible", false, 5000)
            // Accepting sends the plan as it was shown.
            mouseClick(cart.installButton)
            tryCompare(dialog, "opened", true)
            loadSpy.clear()
            mouseClick(findChild(dialog.footer, "acceptButton"))
            tryCompare(infoSpy, "count", 1)
            compare(infoSpy.signalArguments[0][0], "Initiated installation of 3 container(s).")
            compare(notice.text, "Initiated installation of 3 container(s).")
            compare(notice.warning, false)
            tryVerify(() => Driver.installCommands().length === 2, 5000)
            compare(Driver.installCommands()[1], '["web-runtime:latest","web-app:2.0","licensed-codec:latest"]')
            compare(Store.cart.count, 0)

            // A fresh home screen replaces everything.
            tryVerify(() => stack.depth === 1 && stack.currentItem !== home && stack.currentItem !== cart, 5000)
            const fresh = stack.currentItem
            const bar = fresh.headerBar.installBar
            const barTexts = [bar.barText]
            // On a busy machine the screen can come up before the device reports its queue.
            const queueReported = Store.device.processingContainers.length > 0
            bar.barTextChanged.connect(() => barTexts.push(bar.barText))
            // It loads the catalogue again: the cards are those of the new entries.
            tryCompare(loadSpy, "count", 1, 10000)
            Driver.drawnAgain(fresh)
            let last = null
            tryVerify(() => (last = cardOf(fresh, "licensed-codec")) !== null, 5000)
            // Still in the device's queue when its card came up (the usual case): it must
            // show "Being installed" now and turn to "Already Installed".
            const queued = Store.device.processingContainers.indexOf("licensed-codec") >= 0
            const labels = [last.strip.label]
            last.strip.labelChanged.connect(() => labels.push(last.strip.label))
            if (queued)
                compare(labels[0], "Being installed")

            // The device works through the queue; the bar counts down and the cards follow.
            tryVerify(() => installed(installOrder), 10000)
            tryCompare(bar, "barText", "")
            compare(Driver.processingSeen.slice(-4), [
                "web-runtime,web-app,licensed-codec", "web-app,licensed-codec", "licensed-codec", "",
            ])
            const countdown = ["Installing web-runtime - 2 still to go", "Installing web-app - 1 still to go",
                               "Installing licensed-codec", ""]
            // From whatever state the fresh screen came up in, it followed the rest of the
            // countdown; an empty bar first only while the device had reported no queue yet.
            if (!queueReported && barTexts[0] === "")
                barTexts.shift()
            compare(barTexts, countdown.slice(countdown.indexOf(barTexts[0])))
            compare(labels[labels.length - 1], "Already Installed")
            for (const name of installOrder)
                compare(cardOf(fresh, name).strip.label, "Already Installed")
        }
    }
}
