import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// A separate file: the launch configuration is read when the engine first uses it.
Item {
    id: root
    width: 500
    height: 800

    Component {
        id: sideNavComponent
        SideNav { width: implicitWidth; height: 760 }
    }

    TestCase {
        name: "DevicePanelLocalMode"
        when: windowShown

        function initTestCase() {
            if (!Store.device.connected) {
                Store.device.authentication("user", "token", "127.0.0.1")
                tryCompare(Store.device, "connected", true, 10000)
            }
            // The credentials of a first connection go out before this file's cases.
            tryCompare(Store.device, "authenticated", true, 10000)
            Driver.setLocal(true)
            compare(AppConfig.isLocal, true)
        }
        function cleanupTestCase() {
            Driver.setLocal(false)
        }

        function test_noAddressRow() {
            const nav = createTemporaryObject(sideNavComponent, root)
            const form = nav.panel.form
            verify(!form.addressRow.visible)
            verify(form.authenticationRow.authenticateButton.visible)
            // "Authenticate" still passes the address field: the store's address.
            Driver.clearCommands()
            mouseClick(form.userField)
            keyClick("u")
            mouseClick(form.authenticationRow.authenticateButton)
            tryVerify(() => Driver.commands().some(c => c.topic === "/corvane/authenticate"), 5000)
            const sent = Driver.commands().filter(c => c.topic === "/corvane/authenticate")
            compare(sent.length, 1)
            compare(sent[0].payload, '{"user":"u","pwd":"","ip":"' + Store.device.deviceIp + '"}')
        }
    }
}
