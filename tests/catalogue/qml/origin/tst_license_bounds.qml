import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// The terms dialog over licence texts that never come or never end: Accept and
// Dismiss work all the while, a stalled text ends as a failed one, and a text
// past its cap says so under its title.
Item {
    id: root
    width: 800
    height: 480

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
        name: "LicenseBounds"
        when: windowShown

        function initTestCase() {
            Driver.serveTerms()
        }
        function init() {
            answers.clear()
        }
        function cleanup() {
            if (dialog.visible)
                dialog.close()
            tryCompare(dialog, "visible", false)
            Driver.setStallMs(60000)
        }

        function child(parent, objectName) {
            const stack = [parent]
            while (stack.length > 0) {
                const item = stack.pop()
                if (item.objectName === objectName)
                    return item
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }
        function termItems() {
            const found = []
            const stack = [dialog.contentItem]
            while (stack.length > 0) {
                const item = stack.pop()
                if (item.hasOwnProperty("expanded") && item.hasOwnProperty("address"))
                    found.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return found
        }
        // A title of its own each time: the dialog keeps an item, and its fetch,
        // for a title it already shows.
        property int opened: 0
        function openWith(path) {
            const before = Driver.hits(path)
            dialog.show([{ title: "demo" + (++opened) + " requires EULA", address: Driver.url(path) }])
            tryCompare(dialog, "opened", true)
            tryVerify(() => Driver.hits(path) === before + 1)
            const items = termItems()
            compare(items.length, 1)
            return items[0]
        }

        function test_buttonsWhileTheTextHangs_data() {
            return [
                { tag: "Accept", button: "acceptButton", accepted: true },
                { tag: "Dismiss", button: "dismissButton", accepted: false }
            ]
        }
        function test_buttonsWhileTheTextHangs(data) {
            Driver.setStallMs(600000)
            const item = openWith("/silent-terms.txt")
            verify(item.loading)
            mouseClick(child(dialog.footer, data.button))
            tryCompare(dialog, "visible", false)
            compare(answers.count, 1)
            compare(answers.signalArguments[0][0], data.accepted)
        }

        function test_stalledTextEndsAsFailed() {
            Driver.setStallMs(400)
            const item = openWith("/silent-terms.txt")
            tryCompare(item, "loading", false)
            compare(item.content, "")
            mouseClick(child(dialog.footer, "acceptButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.signalArguments[0][0], true)
        }

        function test_endlessTextSaysTooLong() {
            const item = openWith("/endless-terms.txt")
            tryCompare(item, "loading", false)
            compare(item.content, "The terms are too long to show here.")
            const text = child(item, "termsContent")
            verify(text.visible)
            compare(text.text, "The terms are too long to show here.")
            compare(text.Accessible.name, "The terms are too long to show here.")
            // Under its title.
            verify(text.mapToItem(item, 0, 0).y > 0)
            mouseClick(child(dialog.footer, "dismissButton"))
            tryCompare(dialog, "visible", false)
            compare(answers.signalArguments[0][0], false)
        }
    }
}
