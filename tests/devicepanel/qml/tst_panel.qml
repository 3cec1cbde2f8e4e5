import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest
import "PanelHelpers.js" as Helpers

// The full device panel against the simulator on a real broker: what it
// shows for each device state, and the exact commands its controls send.
Item {
    id: root
    width: 500
    height: 820

    Rectangle { anchors.fill: parent; color: Theme.primaryWhite }

    Component {
        id: sideNavComponent
        SideNav {
            width: implicitWidth
            height: 780
        }
    }

    SignalSpy { id: detailSpy; signalName: "detailRequested" }
    SignalSpy { id: noticeSpy; target: Store.notices; signalName: "sideNavMessage" }

    TestCase {
        id: test
        name: "DevicePanel"
        when: windowShown

        property var nav: null
        readonly property var panel: nav ? nav.panel : null
        readonly property var form: panel ? panel.form : null

        function initTestCase() {
            Store.catalogue.getContainers()
            tryCompare(Store.catalogue, "isLoading", false, 5000)
            Store.device.authentication("user", "token", "127.0.0.1")
            tryCompare(Store.device, "connected", true, 10000)
            tryCompare(Store.device, "deviceArch", "arm64", 5000)
            // The device has answered the credentials: it sends nothing more on its own.
            tryCompare(Store.device, "authenticated", true, 5000)
        }
        function init() {
            nav = createTemporaryObject(sideNavComponent, root)
            verify(nav)
            detailSpy.target = nav
            detailSpy.clear()
            noticeSpy.clear()
            Driver.message("/corvane/_online", '{"online": true}')
            tryCompare(Store.device, "connecting", false, 5000)
            tryCompare(Store.device, "connected", true, 5000)
            Driver.clearCommands()
        }
        function sent(topic, count) {
            tryVerify(() => Helpers.commandsOn(Driver, topic).length >= count, 5000,
                      "command on " + topic)
            const list = Helpers.commandsOn(Driver, topic)
            compare(list.length, count, "commands on " + topic)
            compare(list[count - 1].qos, 2)
            compare(list[count - 1].retain, false)
            return list[count - 1].payload
        }
        function choose(dropdown, value) {
            mouseClick(dropdown)
            tryCompare(dropdown, "popupOpen", true)
            const list = findChild(dropdown, "dropdownList")
            verify(list, "drop-down list")
            const index = dropdown.shownValues.indexOf(value)
            verify(index >= 0, "item " + value)
            list.positionViewAtIndex(index, ListView.Contain)
            const item = list.itemAtIndex(index)
            verify(item)
            mouseClick(item)
            tryCompare(dropdown, "popupOpen", false)
        }
        function typeInto(field, text) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        function rowNamed(name) {
            const list = panel.installedPanel.list
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const item = list.itemAtIndex(i)
                if (item && item.name === name)
                    return item
            }
            return null
        }

        function test_authenticationRow() {
            const row = form.authenticationRow
            verify(row.authenticateButton.visible)
            compare(row.authenticateButton.text, "Authenticate")
            verify(!row.privateNetworkButton.visible)
            verify(!row.busyBar.visible)

            Driver.message("/corvane/_online", '{"online": false}')
            verify(row.privateNetworkButton.visible)
            compare(row.privateNetworkButton.text, "Private network")
            verify(row.authenticateButton.width > row.privateNetworkButton.width)

            Driver.connecting(true)
            tryCompare(row.busyBar, "visible", true)
            verify(row.busyBar.indeterminate)
            compare(row.busyBar.Material.accent, Theme.primaryPink)
            verify(!row.authenticateButton.visible)
            verify(!row.privateNetworkButton.visible)
            Driver.connecting(false)
            tryCompare(row.busyBar, "visible", false)

            // The connection dropping hides it; the device saying it is online does too.
            Driver.connection(false)
            verify(!row.privateNetworkButton.visible)
            Driver.message("/corvane/_online", '{"online": true}')
            Driver.connection(true)
            verify(!row.privateNetworkButton.visible)
            verify(row.authenticateButton.visible)
        }

        function test_authenticateSendsTheThreeTexts() {
            typeInto(form.userField, "abc")
            typeInto(form.tokenField, "s3cret")
            typeInto(form.addressField, "127.0.0.1")
            mouseClick(form.authenticationRow.authenticateButton)
            compare(sent("/corvane/authenticate", 1), '{"user":"abc","pwd":"czNjcmV0","ip":"127.0.0.1"}')
            tryCompare(Store.device, "connected", true, 5000)
            tryCompare(Store.device, "authenticated", true, 5000)
        }

        function test_replicationLooks() {
            const box = form.replicationRow.box
            verify(form.replicationRow.visible)
            Driver.message("/corvane/_replication_source", "/dev/mmcblk1")
            compare(form.replicationRow.sourceLabel.text, "/dev/mmcblk1")

            Driver.message("/corvane/_replication_enabled", "false")
            Driver.message("/corvane/_replication", "idle")
            compare(box.color, Theme.secondaryDark)
            verify(!box.targetList.visible)
            verify(!box.busyBar.visible)

            Driver.message("/corvane/_replication_enabled", "true")
            compare(box.color, Theme.primaryBlue)
            verify(box.targetList.visible)
            compare(box.targetList.currentValue, "eMMC")
            compare(box.targetList.values, ["eMMC", "eMMC+SDCard"])

            Driver.message("/corvane/_replication", "running")
            compare(box.color, Theme.secondaryDark)
            verify(!box.targetList.visible)
            verify(box.busyBar.visible)
            verify(box.busyBar.indeterminate)
            Driver.message("/corvane/_replication", "Running")
            verify(!box.busyBar.visible)

            Driver.connection(false)
            verify(!form.replicationRow.visible)
            Driver.connection(true)
            verify(form.replicationRow.visible)
        }

        // Each tap starts a replication on the simulator; the next one waits until it is over.
        function waitForReplicationCycle() {
            tryCompare(Store.device, "replicationRunning", true, 5000)
            tryCompare(Store.device, "replicationRunning", false, 5000)
            Driver.message("/corvane/_replication_enabled", "true")
        }

        function test_replicationCommands() {
            const box = form.replicationRow.box
            // The dark empty box sends too.
            Driver.message("/corvane/_replication_enabled", "false")
            mouseClick(box)
            compare(sent("/corvane/replicate", 1), '{"install":true,"sdcard":false}')
            waitForReplicationCycle()

            choose(box.targetList, "eMMC+SDCard")
            compare(box.target, true)
            compare(Helpers.commandsOn(Driver, "/corvane/replicate").length, 1, "choosing sends nothing")
            mouseClick(box, 6, box.height / 2)
            compare(sent("/corvane/replicate", 2), '{"install":true,"sdcard":true}')
            waitForReplicationCycle()

            // A device message between the choice and the tap puts "eMMC" back.
            choose(box.targetList, "eMMC+SDCard")
            Driver.message("/corvane/_version", "3.0.0-sim")
            compare(box.targetList.currentValue, "eMMC")
            compare(box.target, false)
            mouseClick(box, 6, box.height / 2)
            compare(sent("/corvane/replicate", 3), '{"install":true,"sdcard":false}')
            waitForReplicationCycle()

            // From the keyboard.
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(sent("/corvane/replicate", 4), '{"install":true,"sdcard":false}')
            waitForReplicationCycle()
        }

        function test_addressGrid() {
            const grid = form.addressGrid
            Driver.message("/corvane/_ip", '{"eth0":"192.168.1.5","wlan0":"10.0.0.2"}')
            const cells = Helpers.findAll(grid, "addressCell")
            compare(cells.length, 2)
            compare(cells[0].text, "eth0 : 192.168.1.5")
            compare(cells[1].text, "wlan0 : 10.0.0.2")
            // Side by side in one row, once the grid has placed them.
            tryVerify(() => cells[1].mapToItem(grid, 0, 0).x > cells[0].mapToItem(grid, 0, 0).x)
            compare(cells[0].mapToItem(grid, 0, 0).y, cells[1].mapToItem(grid, 0, 0).y)
            verify(!Helpers.findAll(grid, "noAddresses")[0].visible)

            Driver.message("/corvane/_ip", '{}')
            const empty = Helpers.findAll(grid, "noAddresses")[0]
            verify(empty.visible)
            compare(empty.text, "IP addresses can't be fetched.")
            compare(Helpers.findAll(grid, "addressCell").filter(c => c.visible).length, 0)
        }

        function test_foundDeviceFillsTheField() {
            const addressRow = form.addressRow
            const field = form.addressField
            compare(field.text, Store.device.deviceIp)
            compare(addressRow.foundDevices.hint, "Select found device")
            mouseClick(addressRow.refreshButton)
            tryVerify(() => Store.discovery.discoveredDevices.some(d => d.name === "Corvane Simulator"
                                                          && d.address === "127.0.0.1"), 8000)
            typeInto(field, "10.9.9.9")
            choose(addressRow.foundDevices, "Corvane Simulator")
            compare(field.text, "127.0.0.1")

            Driver.discovered("lab-7", "192.168.1.20")
            compare(addressRow.foundDevices.currentValue, null)
            choose(addressRow.foundDevices, "lab-7")
            compare(field.text, "192.168.1.20")
            compare(addressRow.foundDevices.currentValue, "lab-7")
            // The next notification shows the hint again and keeps the picked address.
            Driver.message("/corvane/_version", "3.0.0-sim")
            compare(field.text, "192.168.1.20")
            compare(addressRow.foundDevices.currentValue, null)
        }

        function test_notificationKeepsWhatTheUserIsDoing() {
            Driver.message("/corvane/_installed", JSON.stringify(
                               Array.from({ length: 30 }, (_, i) => "c" + (100 + i))))
            const list = panel.installedPanel.list
            tryCompare(list, "count", 30)
            list.contentY = 200

            typeInto(form.tokenField, "tok")
            typeInto(form.userField, "operator")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(form.userField.cursorPosition, 5)
            typeInto(form.addressField, "10.1.1.1")
            const dropdown = form.addressRow.foundDevices
            mouseClick(dropdown)
            tryCompare(dropdown, "popupOpen", true)

            Driver.message("/corvane/_running", '["c101"]')
            Driver.message("/corvane/_version", "3.0.0-sim")
            compare(form.userField.text, "operator")
            compare(form.userField.cursorPosition, 5)
            compare(form.tokenField.text, "tok")
            verify(dropdown.popupOpen)
            compare(list.contentY, 200)
            compare(form.addressField.text, "10.1.1.1")
            keyClick(Qt.Key_Escape)
            tryCompare(dropdown, "popupOpen", false)
            Driver.message("/corvane/_installed", "[]")
        }

        function test_fieldEditsAreActivity() {
            const fields = [form.userField, form.tokenField, form.addressField]
            for (const field of fields) {
                mouseClick(field)
                const before = Driver.userEvents
                keyClick("x")
                compare(Driver.userEvents, before + 1, field.objectName)
                keyClick(Qt.Key_Backspace)
                compare(Driver.userEvents, before + 2, field.objectName)
            }
            // The panel's own rewriting of the address is not the user's.
            const before = Driver.userEvents
            Driver.message("/corvane/_version", "3.0.0-sim")
            compare(Driver.userEvents, before)
        }

        function test_fieldsAndNames() {
            compare(form.userField.placeholderText, "Enter user name")
            compare(form.userField.Accessible.name, "Enter user name")
            compare(form.tokenField.placeholderText, "Enter PAT")
            compare(form.addressField.placeholderText, "Enter IP Address")
            // Qt keeps a password field's name empty; the hint is its description.
            compare(form.tokenField.Accessible.description, "Enter PAT")
            typeInto(form.tokenField, "secret")
            compare(form.tokenField.echoMode, TextInput.Password)
            compare(form.tokenField.displayText, "••••••")
            verify(form.tokenField.Accessible.passwordEdit)
            verify(form.tokenField.Accessible.name.indexOf("secret") < 0)
            verify(form.tokenField.Accessible.description.indexOf("secret") < 0)
            compare(panel.header.text, "Device Information")
            compare(panel.width, 380)
        }

        function test_split_data() {
            return [
                { tag: "600", height: 600, form: 16, list: 5 },
                { tag: "601", height: 601, form: 4, list: 5 },
            ]
        }
        function test_split(data) {
            panel.windowHeight = data.height
            const formHeight = panel.form.height
            const listHeight = panel.installedPanel.height
            fuzzyCompare(formHeight / listHeight, data.form / data.list, 0.01)
            verify(formHeight + listHeight < 0.9 * data.height)
        }

        function test_installedRows() {
            Driver.message("/corvane/_installed", '[]')
            const empty = Helpers.findAll(panel.installedPanel, "noInstalled")[0]
            verify(empty.visible)
            compare(empty.text, "No installed containers found.")

            Driver.message("/corvane/_screens_available", '["HDMI-1"]')
            Driver.message("/corvane/_screens_settings", '{"alpha":"HDMI-1","beta":7}')
            Driver.message("/corvane/_running", '["beta"]')
            Driver.message("/corvane/_locked", '["gamma"]')
            Driver.message("/corvane/_installed", '["alpha","beta","gamma"]')
            verify(!empty.visible)
            const alpha = rowNamed("alpha"), beta = rowNamed("beta"), gamma = rowNamed("gamma")
            verify(alpha && beta && gamma)
            verify(alpha.startStopButton.visible)
            compare(alpha.startStopButton.iconName, "play_arrow")
            compare(alpha.startStopButton.iconColor, Theme.primaryPink)
            verify(alpha.removeButton.visible)
            compare(alpha.removeButton.iconName, "delete")
            compare(beta.startStopButton.iconName, "stop")
            verify(!gamma.startStopButton.visible)
            verify(!gamma.removeButton.visible)
            verify(gamma.arrow.visible)
            compare(gamma.color, Theme.secondaryLight)
            // One screen: no choice to make.
            verify(!alpha.screenList.visible)

            Driver.message("/corvane/_screens_available", '["HDMI-1","DSI-1"]')
            verify(alpha.screenList.visible)
            verify(gamma.screenList.visible)
            compare(alpha.screenList.shownValues, ["", "HDMI-1", "DSI-1"])
            compare(alpha.screenList.currentValue, "HDMI-1")
            compare(beta.screenList.currentValue, null) // not a text: the hint
            compare(gamma.screenList.currentValue, null)
            compare(gamma.screenList.hint, "Screen")

            choose(alpha.screenList, "DSI-1")
            compare(sent("/corvane/screens", 1), '{"alpha":"DSI-1"}')
            choose(alpha.screenList, "")
            compare(sent("/corvane/screens", 2), '{"alpha":""}')
            // The device has not confirmed: the next drawing shows its setting.
            Driver.message("/corvane/_version", "3.0.0-sim")
            compare(alpha.screenList.currentValue, "HDMI-1")

            mouseClick(alpha.startStopButton)
            compare(sent("/corvane/start", 1), '["alpha"]')
            mouseClick(beta.startStopButton)
            compare(sent("/corvane/stop", 1), '["beta"]')
            // Nothing changes until the device says so.
            compare(beta.startStopButton.iconName, "stop")
            Driver.message("/corvane/_running", '[]')
            compare(beta.startStopButton.iconName, "play_arrow")
            mouseClick(alpha.removeButton)
            compare(sent("/corvane/remove", 1), '["alpha"]')
            tryVerify(() => noticeSpy.signalArguments.some(a => a[0] === "alpha was removed."))
            compare(rowNamed("alpha"), alpha, "the row stays until the device's list changes")
            Driver.message("/corvane/_installed", '[]')
        }

        function test_arrowOnlyForListedNames() {
            Driver.message("/corvane/_installed", '["DEMO","demo"]')
            const upper = rowNamed("DEMO"), lower = rowNamed("demo")
            compare(upper.arrow.opacity, 0)
            verify(upper.arrow.visible) // keeps its place
            compare(lower.arrow.opacity, 1)
            compare(lower.arrow.contentItem.color, Theme.primaryWhite)
            Store.selectedContainerName = ""
            mouseClick(upper.arrow)
            compare(detailSpy.count, 0)
            compare(Store.selectedContainerName, "")
            mouseClick(lower.arrow)
            compare(detailSpy.count, 1)
            compare(detailSpy.signalArguments[0][0], "demo")
            compare(Store.selectedContainerName, "demo")
            Driver.message("/corvane/_installed", '[]')
        }

        // A busy panel: two addresses, the device offline, replication on, a
        // name too long for its row beside a running and a locked entry.
        // Everything stays inside the panel; the long name is cut, not the buttons.
        function test_busyPanelFitsItsWidth() {
            const longName = "a-container-with-a-very-long-name-that-needs-more-room-than-its-row"
            Driver.message("/corvane/_ip", '{"eth0":"192.168.1.5","wlan0":"10.0.0.2"}')
            Driver.message("/corvane/_online", '{"online": false}')
            Driver.message("/corvane/_replication_enabled", "true")
            Driver.message("/corvane/_installed", JSON.stringify(["demo", "base", longName]))
            Driver.message("/corvane/_running", '["base"]')
            Driver.message("/corvane/_locked", '["base"]')
            Driver.drawnAgain(nav)
            const inside = (item, outer) => {
                const topLeft = item.mapToItem(outer, 0, 0)
                return topLeft.x >= 0 && topLeft.x + item.width <= outer.width + 0.5
            }
            for (const cell of Helpers.findAll(form.addressGrid, "addressCell"))
                verify(inside(cell, panel), cell.text)
            for (const name of ["demo", "base", longName]) {
                const row = rowNamed(name)
                verify(row, name)
                verify(inside(row, panel), name)
                for (const button of [row.startStopButton, row.removeButton, row.arrow]) {
                    if (button.visible)
                        verify(inside(button, row), name)
                }
            }
            const longRow = rowNamed(longName)
            const label = Helpers.findAll(longRow, "installedName")[0]
            verify(label.truncated)
            verify(label.mapToItem(longRow, 0, 0).x + label.width <= longRow.startStopButton.mapToItem(longRow, 0, 0).x)
            verify(!rowNamed("base").startStopButton.visible)
            Driver.message("/corvane/_installed", '[]')
        }
    }
}
