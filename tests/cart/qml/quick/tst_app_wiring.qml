import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The application root hosts the installation notices and replaces every
// screen with a fresh home screen when the store asks for it.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: cartScreen
        Page { objectName: "cartScreen" }
    }

    TestCase {
        name: "AppWiring"
        when: windowShown

        function test_noticesAndFreshHome() {
            var component = Qt.createComponent("qrc:/qt/qml/Corvane/screens/MyApp.qml")
            compare(component.status, Component.Ready, component.errorString())
            var window = createTemporaryObject(component, root, { width: 900, height: 600 })
            verify(window)
            var stack = findChild(window.contentItem, "screens")
            var notice = findChild(window.contentItem.parent, "cartNotice")
            verify(stack)
            var firstHome = stack.currentItem
            stack.push(cartScreen)
            compare(stack.depth, 2)

            Driver.showInfo("Initiated installation of 2 container(s).")
            tryCompare(notice, "opened", true)
            compare(notice.text, "Initiated installation of 2 container(s).")
            compare(notice.warning, false)

            Driver.showError("Additional terms not accepted.")
            compare(notice.text, "Additional terms not accepted.")
            compare(notice.warning, true)

            Driver.requestFreshHome()
            tryCompare(stack, "depth", 1)
            tryVerify(function() { return stack.currentItem !== firstHome && stack.currentItem.objectName !== "cartScreen" })
            tryCompare(stack, "busy", false)
        }
    }
}
