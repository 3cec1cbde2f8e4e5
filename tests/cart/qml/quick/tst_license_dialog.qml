import QtQuick
import QtQuick.Controls.Material
import QtTest
import Corvane
import CorvaneTest

Item {
    id: root
    width: 1000
    height: 700

    AdditionalLicenseDialog {
        id: dialog
    }

    SignalSpy {
        id: answers
        target: dialog
        signalName: "answered"
    }

    TestCase {
        id: testCase
        name: "AdditionalLicenseDialog"
        when: windowShown

        function init() {
            answers.clear()
            Driver.clearDebugLines()
        }

        function cleanup() {
            if (dialog.opened || dialog.visible)
                dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function terms() {
            return [
                { title: "demo requires EULA", address: Driver.serverUrl + "/eula.txt" },
                { title: "demo requires Codec terms", address: Driver.serverUrl + "/codec.txt" }
            ]
        }

        function openWith(list) {
            dialog.show(list)
            tryCompare(dialog, "opened", true)
        }

        function termItems() {
            var found = []
            var stack = [dialog.contentItem]
            while (stack.length > 0) {
                var item = stack.pop()
                if (item.hasOwnProperty("expanded") && item.hasOwnProperty("address"))
                    found.push(item)
                for (var i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            found.sort(function(a, b) { return a.y - b.y })
            return found
        }

        function child(parent, objectName) {
            var stack = [parent]
            while (stack.length > 0) {
                var item = stack.pop()
                if (item.objectName === objectName)
                    return item
                for (var i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }

        function footerButton(objectName) {
            return child(dialog.footer, objectName)
        }

        function test_accept() {
            openWith(terms())
            var items = termItems()
            compare(items.length, 2)
            compare(items[0].title, "demo requires EULA")
            compare(items[1].title, "demo requires Codec terms")
            tryCompare(items[0], "content", "EULA text\nwith <b>no</b> markup\n")
            tryCompare(items[1], "content", "Codec terms text\n")
            // Plain text: markup in the document is shown as written.
            var text = child(items[0], "termsContent")
            compare(text.textFormat, Text.PlainText)
            verify(text.visible)
            mouseClick(footerButton("acceptButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], true)
        }

        function test_arrowToggles() {
            openWith(terms())
            var item = termItems()[0]
            var text = child(item, "termsContent")
            verify(item.expanded)
            mouseClick(child(item, "termsArrow"))
            verify(!item.expanded)
            verify(!text.visible)
            mouseClick(child(item, "termsArrow"))
            verify(item.expanded)
            verify(text.visible)
            // The other item is not touched.
            verify(termItems()[1].expanded)
        }

        function test_dismiss() {
            openWith(terms())
            mouseClick(footerButton("dismissButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], false)
        }

        function test_clickOutside() {
            openWith(terms())
            mouseClick(root, 5, 5)
            tryCompare(dialog, "visible", false)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], false)
        }

        function test_escape() {
            openWith(terms())
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(answers.signalArguments[0][0], false)
        }

        function test_acceptAfterEarlierDismissStartsFalse() {
            openWith(terms())
            mouseClick(footerButton("acceptButton"))
            tryCompare(dialog, "visible", false)
            openWith(terms())
            compare(dialog.termsAccepted, false)
            mouseClick(footerButton("dismissButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.signalArguments[1][0], false)
        }

        function test_notFound() {
            openWith([{ title: "demo requires Missing", address: Driver.serverUrl + "/missing.txt" },
                      { title: "demo requires EULA", address: Driver.serverUrl + "/eula.txt" }])
            var items = termItems()
            tryCompare(items[1], "content", "EULA text\nwith <b>no</b> markup\n")
            tryVerify(function() { return Driver.debugLineStartingWith("Failed to load license content: ") !== "" })
            compare(items[0].content, "")
            // Still answerable.
            mouseClick(footerButton("acceptButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.signalArguments[0][0], true)
        }

        function test_notAWebAddress() {
            openWith([{ title: "demo requires Local", address: "file:///etc/hostname" }])
            tryVerify(function() { return Driver.debugLineStartingWith("Failed to load license content: ") !== "" })
            compare(termItems()[0].content, "")
        }
    }
}
