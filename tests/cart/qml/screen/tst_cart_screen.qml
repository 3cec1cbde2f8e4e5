import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

TestCase {
    id: testCase
    name: "CartScreen"
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        ApplicationWindow {
            property alias stack: stack
            width: 1280
            height: 800
            visible: true
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: Page { objectName: "home" }
            }
        }
    }
    Component { id: cartComponent; CartScreen {} }

    SignalSpy { id: notifiedSpy; target: Store; signalName: "notified" }
    SignalSpy { id: infoSpy; target: Store.notices; signalName: "infoMsgShown" }
    SignalSpy { id: errorSpy; target: Store.notices; signalName: "errorMsgShown" }

    readonly property string installedLine: "• This container is already installed on the device."
    readonly property string notAuthenticatedLine: "• The device isn't authenticated to install containers."

    function init() {
        Driver.resetDevice()
        notifiedSpy.clear()
        infoSpy.clear()
        errorSpy.clear()
    }

    // A catalogue, a cart of `names` as the home screen leaves it, and the cart screen open.
    function openCart(entries, names, width, height) {
        Driver.setCatalogue(entries)
        for (const name of names)
            Store.cart.addToCart(name)
        const win = createTemporaryObject(windowComponent, testCase,
                                          { width: width || 1280, height: height || 800 })
        Store.cart.refreshCart()
        win.stack.push(cartComponent)
        tryCompare(win.stack, "busy", false)
        const screen = win.stack.currentItem
        Driver.drawnAgain(screen)
        return screen
    }
    function rowNamed(screen, name) {
        const view = screen.cartView.item
        for (let i = 0; i < view.count; ++i) {
            const item = view.itemAtIndex(i)
            if (item && item.name === name)
                return screen.wide ? item : item.card
        }
        return null
    }

    function test_thresholds_data() {
        return [
            { tag: "1280", width: 1280, wide: true, inRow: true },
            { tag: "650", width: 650, wide: true, inRow: true },
            { tag: "649", width: 649, wide: false, inRow: true },
            { tag: "511", width: 511, wide: false, inRow: true },
            { tag: "510", width: 510, wide: false, inRow: false },
            { tag: "400", width: 400, wide: false, inRow: false },
        ]
    }
    function test_thresholds(data) {
        const screen = openCart([{ name: "app" }], ["app"], data.width, 480)
        compare(screen.wide, data.wide)
        compare(screen.cartView.item.objectName, data.wide ? "cartList" : "cartGrid")
        const row = rowNamed(screen, "app")
        verify(row)
        if (!data.wide) {
            compare(screen.detailsInRow, data.inRow)
            const details = row.details
            const dropdown = row.versionDropdown
            const info = row.infoIcon
            // Side by side: same row; stacked: one below the other.
            if (data.inRow) {
                verify(Math.abs(dropdown.mapToItem(details, 0, dropdown.height / 2).y - info.mapToItem(details, 0, info.height / 2).y) < 1)
                verify(info.mapToItem(details, 0, 0).x > dropdown.mapToItem(details, 0, 0).x)
            } else {
                verify(info.mapToItem(details, 0, 0).y >= dropdown.mapToItem(details, 0, 0).y + dropdown.height)
            }
        }
    }

    // Xvfb and remote displays get the software renderer, which leaves shader
    // effects and layer effects out: nothing shown may depend on them.
    function test_drawnWithoutShaders_data() {
        return [{tag: "list", width: 1280}, {tag: "cards", width: 500}]
    }
    function test_drawnWithoutShaders(data) {
        const screen = openCart([{ name: "app" }], ["app"], data.width, 800)
        compare(Driver.shaderItems(screen.Window.window), [])
        const row = rowNamed(screen, "app")
        row.versionDropdown.open()
        tryCompare(row.versionDropdown, "popupOpen", true)
        compare(Driver.shaderItems(screen.Window.window), [])
    }

    function test_emptyCart() {
        const screen = openCart([{ name: "app" }], [])
        verify(screen.emptyText.visible)
        compare(screen.emptyText.text, "Nothing found in cart!")
        verify(!screen.installButton.enabled)
        verify(!screen.planView.visible)
    }

    function test_installableAndInstalled() {
        const screen = openCart([{ name: "app" }, { name: "old" }], ["app", "old"])
        Driver.message("/corvane/_installed", '["old"]')
        verify(screen.installButton.enabled)
        const app = rowNamed(screen, "app")
        const old = rowNamed(screen, "old")
        verify(app.versionDropdown.visible)
        verify(!app.warningIcon.visible)
        verify(!old.versionDropdown.visible)
        verify(old.warningIcon.visible)
        compare(old.warningIcon.lines, [installedLine])
        compare(old.warningIcon.Accessible.name, installedLine)
    }

    function test_notAuthenticated() {
        const screen = openCart([{ name: "app" }], ["app"])
        verify(screen.installButton.enabled)
        Driver.message("/corvane/_authenticate", '{"authenticated": false}')
        verify(screen.installable)
        verify(!screen.installButton.enabled)
        compare(screen.installTipLines[0], notAuthenticatedLine)
        // Pressing the disabled button sends nothing.
        mouseClick(screen.installButton)
        compare(infoSpy.count, 0)
        compare(Store.cart.count, 1)
    }

    function test_missingCapabilities() {
        Driver.message("/corvane/_capabilities", '["display", "gpu"]')
        const screen = openCart([{ name: "cam", caps: ["camera", "gpu"] }, { name: "app" }], ["cam", "app"])
        const cam = rowNamed(screen, "cam")
        verify(!cam.versionDropdown.visible)
        verify(cam.warningIcon.visible)
        compare(cam.warningIcon.lines, [
            "• Some of the capabilities aren't support by the device(Capabilities [display, gpu]) as required by this container(Capabilities [camera, gpu])."
        ])
        verify(screen.installButton.enabled)
    }

    // A conflict keeps the version choice and shows in every warning box and the button's.
    function test_conflictMessageEverywhere() {
        Driver.message("/corvane/_installed", '["old"]')
        const screen = openCart([{ name: "web", conflicts: ["proxy"] }, { name: "proxy" }, { name: "old" }],
                                ["web", "proxy", "old"])
        Driver.message("/corvane/_installed", '["old"]')
        const message = "• web conflicts with selected package proxy"
        const web = rowNamed(screen, "web")
        const old = rowNamed(screen, "old")
        compare(Store.cart.list.count, 2) // "old" is installed: never added
        verify(!old)
        verify(web.versionDropdown.visible)
        verify(web.warningIcon.visible)
        compare(web.warningIcon.lines, [message])
        const proxy = rowNamed(screen, "proxy")
        verify(!proxy.warningIcon.visible)
        verify(screen.installButton.enabled) // proxy can go
        // Proxy installed: web is the only candidate left, and it carries messages.
        Driver.message("/corvane/_installed", '["old", "proxy"]')
        const messages = ["• web conflicts with installed package proxy", message]
        verify(proxy.warningIcon.visible)
        compare(proxy.warningIcon.lines, [installedLine].concat(messages))
        compare(web.warningIcon.lines, messages)
        verify(web.versionDropdown.visible)
        verify(!screen.installButton.enabled)
        compare(screen.installTipLines, messages)
    }

    function test_removeLastEntry() {
        const screen = openCart([{ name: "app" }], ["app"])
        verify(!screen.emptyText.visible)
        const row = rowNamed(screen, "app")
        mouseClick(row.deleteButton)
        verify(screen.emptyText.visible)
        compare(Store.cart.list.count, 0)
        verify(!screen.installButton.enabled)
    }

    function test_deviceMessageWhileOpen() {
        const screen = openCart([{ name: "app" }], ["app"])
        const row = rowNamed(screen, "app")
        verify(screen.installButton.enabled)
        verify(row.versionDropdown.visible)
        Driver.message("/corvane/_installed", '["app"]')
        compare(rowNamed(screen, "app"), row) // the same row, redrawn in place
        verify(!row.versionDropdown.visible)
        verify(row.warningIcon.visible)
        verify(!screen.installButton.enabled)
    }

    function test_versionKeptAcrossGoBack() {
        const screen = openCart([{ name: "app", versions: ["3.0", "2.0", "1.0"] }], ["app"])
        const stack = screen.StackView.view
        const dropdown = rowNamed(screen, "app").versionDropdown
        notifiedSpy.clear()
        compare(dropdown.currentValue, "latest")
        compare(dropdown.shownValues, ["1.0", "2.0", "3.0"])
        mouseClick(dropdown)
        tryVerify(() => dropdown.popupOpen)
        const list = findChild(dropdown, "dropdownList")
        const item = list.itemAtIndex(1)
        mouseClick(item)
        compare(Driver.selectedVersionOf("app"), "2.0")
        compare(notifiedSpy.count, 0)
        compare(screen.planLines[0].text, "app:2.0 — requested")
        mouseClick(screen.goBackButton)
        tryCompare(stack, "depth", 1)
        tryCompare(stack, "busy", false)
        Store.cart.refreshCart()
        stack.push(cartComponent)
        tryCompare(stack, "busy", false)
        const again = stack.currentItem
        compare(rowNamed(again, "app").versionDropdown.currentValue, "2.0")
    }

    function test_narrowInitialSelection_data() {
        return [
            { tag: "first of the device's record", records: [["armhf", ["9.0"]], ["arm64", ["1.5", "1.4"]]], shown: "1.5" },
            { tag: "no record for the device", records: [["armhf", ["9.0"]]], shown: null },
            { tag: "empty record", records: [["arm64", []]], shown: null },
        ]
    }
    function test_narrowInitialSelection(data) {
        const screen = openCart([{ name: "app", records: data.records }], ["app"], 600, 480)
        const card = rowNamed(screen, "app")
        compare(card.versionDropdown.currentValue, data.shown)
        if (data.shown === null)
            compare(card.versionDropdown.hint, "Select Version")
    }

    function test_dependencyInfo() {
        const screen = openCart([{ name: "app", deps: ["lib", "fonts"] }, { name: "lib" }, { name: "fonts" }],
                                ["app"], 600, 480)
        const app = rowNamed(screen, "app")
        compare(app.infoIcon.lines, ["This container will require installation of following containers."])
        compare(app.infoIcon.chips, ["lib", "fonts"])
        const lib = rowNamed(screen, "lib")
        compare(lib.infoIcon.lines, ["This container have no additional dependencies."])
        compare(lib.infoIcon.chips, [])
    }

    function test_narrowWarningOnlyForInstalledOrUnsupported() {
        Driver.message("/corvane/_capabilities", '["gpu"]')
        const screen = openCart([{ name: "web", conflicts: ["proxy"] }, { name: "proxy" }, { name: "cam", caps: ["camera"] }],
                                ["web", "proxy", "cam"], 600, 480)
        const web = rowNamed(screen, "web")
        const cam = rowNamed(screen, "cam")
        verify(web.details.visible)
        verify(!web.warningIcon.visible)
        verify(!cam.details.visible)
        verify(cam.warningIcon.visible)
        compare(cam.warningIcon.lines.length, 2)
        compare(cam.warningIcon.lines[1], "• web conflicts with selected package proxy")
    }

    // Enabled exactly when one entry can go and the device is authenticated.
    function test_installEnabledTable_data() {
        return [
            { tag: "installable, authenticated", installed: [], auth: true, caps: [], names: ["app"], enabled: true },
            { tag: "installable, not authenticated", installed: [], auth: false, caps: [], names: ["app"], enabled: false },
            { tag: "only installed", installed: ["app"], auth: true, caps: [], names: ["app"], enabled: false },
            { tag: "only unsupported", installed: [], auth: true, caps: ["gpu"], names: ["cam"], enabled: false },
            { tag: "only conflicting", installed: [], auth: true, caps: [], names: ["web", "proxy"], installedLater: ["proxy"], enabled: false },
            { tag: "one good among bad", installed: [], auth: true, caps: ["gpu"], names: ["cam", "app"], installedLater: [], enabled: true },
            { tag: "incompatible architecture", installed: [], auth: true, caps: [], names: ["x86only"], enabled: false },
            { tag: "empty", installed: [], auth: true, caps: [], names: [], enabled: false },
        ]
    }
    function test_installEnabledTable(data) {
        Driver.message("/corvane/_capabilities", JSON.stringify(data.caps))
        Driver.message("/corvane/_authenticate", JSON.stringify({ authenticated: data.auth }))
        const screen = openCart([{ name: "app" }, { name: "cam", caps: ["camera"] }, { name: "web", conflicts: ["proxy"] },
                                 { name: "proxy" }, { name: "x86only", arch: ["amd64"], records: [["amd64", ["1.0"]]] }],
                                data.names)
        Driver.message("/corvane/_installed", JSON.stringify(data.installedLater || data.installed))
        compare(screen.installButton.enabled, data.enabled)
    }

    function test_tooltipsOpenOnHoverAndFocus() {
        const screen = openCart([{ name: "old" }, { name: "app" }], ["old", "app"])
        Driver.message("/corvane/_installed", '["old"]')
        const icon = rowNamed(screen, "old").warningIcon
        Driver.drawnAgain(screen) // the icon has just appeared: let the row lay it out
        verify(icon.tip === null || !icon.tip.opened) // made when first shown
        mouseMove(icon, icon.width / 2, icon.height / 2)
        tryCompare(icon.tip, "opened", true)
        mouseMove(screen, 5, 5)
        tryCompare(icon.tip, "opened", false)
        icon.forceActiveFocus(Qt.TabFocusReason)
        tryCompare(icon.tip, "opened", true)
        screen.goBackButton.forceActiveFocus(Qt.TabFocusReason)
        tryCompare(icon.tip, "opened", false)
        // A tap keeps it open without hover, for touch screens; a second tap closes it.
        mouseClick(icon)
        mouseMove(screen, 5, 5)
        tryCompare(icon.tip, "opened", true)
        mouseClick(icon)
        mouseMove(screen, 5, 5)
        tryCompare(icon.tip, "opened", false)
    }

    function test_disabledInstallTooltip() {
        Driver.message("/corvane/_authenticate", '{"authenticated": false}')
        const screen = openCart([{ name: "app" }], ["app"])
        verify(!screen.installButton.enabled)
        mouseMove(screen.installButton, 10, 10)
        tryCompare(screen.installTip, "opened", true)
        compare(screen.installTip.lines, [notAuthenticatedLine])
        // Opens above the button and stays inside the window.
        const tipTop = screen.installTip.contentItem.mapToItem(null, 0, 0).y
        verify(tipTop < screen.installButton.mapToItem(null, 0, 0).y)
        mouseMove(screen, 5, 5)
        tryCompare(screen.installTip, "opened", false)
        Driver.message("/corvane/_authenticate", '{"authenticated": true}')
        mouseMove(screen.installButton, 10, 10)
        verify(!screen.installTip.shouldShow)
        verify(!screen.installTip.opened)
    }

    function test_tooltipReadableOnSmallScreen() {
        Driver.message("/corvane/_capabilities", '["display"]')
        const screen = openCart([{ name: "a-very-long-container-name", caps: ["camera", "gpu", "display", "serial", "can"],
                                   conflicts: ["b"] }, { name: "b" }], ["a-very-long-container-name", "b"], 800, 480)
        const icon = rowNamed(screen, "a-very-long-container-name").warningIcon
        icon.forceActiveFocus(Qt.TabFocusReason)
        tryCompare(icon.tip, "opened", true)
        const topLeft = icon.tip.contentItem.mapToItem(null, 0, 0)
        verify(topLeft.x >= 0 && topLeft.y >= 0)
        verify(topLeft.x + icon.tip.contentItem.width <= 800)
        verify(topLeft.y + icon.tip.contentItem.height <= 480)
    }

    function test_installPlanLines() {
        Driver.message("/corvane/_installed", '["done"]')
        const screen = openCart([{ name: "app", deps: ["lib", "done"] }, { name: "lib" }, { name: "done" },
                                 { name: "cam", caps: ["camera"] }], ["app", "cam"])
        Driver.message("/corvane/_capabilities", '["gpu"]')
        const texts = () => screen.planLines.map(line => line.text)
        compare(texts(), ["lib:latest — required by app, also requested",
                          "app:latest — requested",
                          "cam — passed over: not supported by the device"])
        // A version picked for a dependency listed before it is not what gets sent: the plan says so.
        const lib = rowNamed(screen, "lib")
        lib.versionChosen("1.0")
        compare(texts()[0], "lib:latest — required by app, also requested, 1.0 not used")
        compare(screen.planView.visible, true)
    }

    function test_installPlanRefusal() {
        Driver.message("/corvane/_capabilities", '["gpu"]')
        const screen = openCart([{ name: "cam", caps: ["camera"] }, { name: "app", deps: ["cam"] }, { name: "ok" }],
                                ["app", "ok"])
        compare(screen.planLines.map(line => line.kind), ["refusal"])
        compare(screen.planLines[0].text,
                "Nothing can be sent: app depend on cam which isn't supported by device.")
        verify(screen.installButton.enabled) // the request itself says why, as the plan did
        mouseClick(screen.installButton)
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0], "app depend on cam which isn't supported by device.")
        compare(Store.cart.count, 3)
    }

    function test_installSends() {
        const screen = openCart([{ name: "app" }], ["app"])
        mouseClick(screen.installButton)
        tryCompare(infoSpy, "count", 1)
        compare(infoSpy.signalArguments[0][0], "Initiated installation of 1 container(s).")
        compare(Store.cart.count, 0)
    }

    // A full cart (an entry with a dependency, an installed one, an unsupported
    // one, one with a conflict) in the list and in the narrow grid: an opened
    // warning or information box lies wholly inside the window.
    function test_openedBoxInsideWindow_data() {
        return [
            { tag: "1280x800", width: 1280, height: 800, icon: "camera-demo", kind: "warningIcon" },
            { tag: "600x480", width: 600, height: 480, icon: "camera-demo", kind: "warningIcon" },
            { tag: "600x480-info", width: 600, height: 480, icon: "web-dashboard", kind: "infoIcon" },
            { tag: "800x480", width: 800, height: 480, icon: "kiosk-shell", kind: "warningIcon" },
        ]
    }
    function test_openedBoxInsideWindow(data) {
        Driver.message("/corvane/_capabilities", '["display", "gpu"]')
        Driver.message("/corvane/_version", "2.4.1")
        const screen = openCart([
            { name: "web-dashboard", deps: ["font-pack"], versions: ["11.3.0", "10.4.2"] },
            { name: "font-pack", versions: ["2024.10"] },
            { name: "legacy-tool", versions: ["1.0.0"] },
            { name: "camera-demo", caps: ["camera", "gpu", "display"], versions: ["0.3.1"] },
            { name: "kiosk-shell", conflicts: ["desk-compositor"], caps: ["display"], versions: ["2.4.1", "2.3.0"] },
            { name: "desk-compositor" },
        ], ["web-dashboard", "legacy-tool", "camera-demo", "kiosk-shell"], data.width, data.height)
        Driver.message("/corvane/_installed", '["legacy-tool", "desk-compositor"]')
        Driver.drawnAgain(screen)
        const view = screen.cartView.item
        for (let i = 0; i < view.count; ++i) {
            if (Store.cart.list.data(Store.cart.list.index(i, 0), Qt.DisplayRole) === data.icon)
                view.positionViewAtIndex(i, screen.wide ? ListView.Contain : GridView.Contain)
        }
        Driver.drawnAgain(screen)
        const icon = rowNamed(screen, data.icon)[data.kind]
        icon.pinned = true // as a tap leaves it: works without an active window too
        tryCompare(icon.tip, "opened", true)
        const box = icon.tip.contentItem
        const topLeft = box.mapToItem(null, 0, 0)
        verify(topLeft.x >= 0 && topLeft.y >= 0, "left or above the window")
        verify(topLeft.x + box.width <= data.width, "right of the window")
        verify(topLeft.y + box.height <= data.height, "below the window")
    }
}
