import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

Item {
    id: root
    width: 1000
    height: 600

    Rectangle { anchors.fill: parent; color: Theme.primaryWhite }

    Component {
        id: hostComponent
        DeviceNotices {}
    }

    TestCase {
        id: test
        name: "DeviceNotices"
        when: windowShown

        property var host: null

        function initTestCase() {
            host = hostComponent.createObject(root)
            verify(host)
        }

        function test_1_queuedNoticesAppearOnceTheHostExists() {
            tryCompare(host.errorBar, "opened", true)
            compare(host.errorBar.lines, ["disk full"])
            tryCompare(host.unsupportedImageDialog, "opened", true)
            // It closes itself.
            tryCompare(host.unsupportedImageDialog, "opened", false, 3000)
            tryCompare(host.errorBar, "opened", false, 3000)
        }

        function test_2_errorBarLines() {
            Driver.message("/corvane/_errors", '["Registry unreachable","Disk almost full","Registry unreachable"]')
            tryCompare(host.errorBar, "opened", true)
            compare(host.errorBar.lines, ["Registry unreachable", "Disk almost full"])
            const bar = host.errorBar.contentItem
            compare(bar.children.length >= 2, true)
            compare(host.errorBar.background.color, Theme.tertiaryYellow)
            compare(host.errorBar.y + host.errorBar.height, root.Window.window.height)
            verify(host.errorBar.height > 2 * 20)
            tryCompare(host.errorBar, "opened", false, 3000)
        }

        // Far more texts than the window holds: a screenful of lines and a count of the rest.
        function test_2b_errorBarScreenful() {
            const texts = []
            for (let i = 0; i < 5000; ++i)
                texts.push("error " + i)
            Driver.message("/corvane/_errors", JSON.stringify(texts))
            tryCompare(host.errorBar, "opened", true)
            compare(host.errorBar.lines.length, 5000)
            const shown = host.errorBar.shownCount
            verify(shown > 5 && shown < 100, "shown " + shown)
            compare(host.errorBar.moreText, "… and " + (5000 - shown) + " more")
            verify(host.errorBar.height <= root.Window.window.height)
            compare(host.errorBar.y + host.errorBar.height, root.Window.window.height)
            tryCompare(host.errorBar, "opened", false, 3000)
            // A few texts: all of them, no count.
            Driver.message("/corvane/_errors", '["one","two"]')
            tryCompare(host.errorBar, "opened", true)
            compare(host.errorBar.shownCount, 2)
            compare(host.errorBar.moreText, "")
            tryCompare(host.errorBar, "opened", false, 3000)
        }

        function test_3_dialogTexts() {
            Driver.message("null", "0")
            tryCompare(host.unsupportedImageDialog, "opened", true)
            compare(host.unsupportedImageDialog.message, "The base image doesn't support Corvane launcher.")
            compare(host.unsupportedImageDialog.linkText, "Click here to learn how to update the base image")
            compare(host.unsupportedImageDialog.background.color, Theme.errorRed)
            host.unsupportedImageDialog.close()
            // Once the architecture is known the probe opens nothing.
            Driver.message("/corvane/_arch", "arm64")
            Driver.message("null", "0")
            wait(100)
            compare(host.unsupportedImageDialog.opened, false)
        }

        function test_4_sideNavNotice() {
            Store.notices.showSidNavMsg("demo was removed.")
            tryCompare(host.sideNavNotice, "opened", true)
            compare(host.sideNavNotice.text, "demo was removed.")
            compare(host.sideNavNotice.contentItem.color, Theme.noticeGreen)
            tryCompare(host.sideNavNotice, "opened", false, 3000)
        }

        function test_5_sideNavNoticeSwipedAway() {
            Store.notices.showSidNavMsg("demo was started")
            tryCompare(host.sideNavNotice, "opened", true)
            const box = host.sideNavNotice.contentItem
            mouseDrag(box, box.width / 2, box.height / 2, 0, 70, Qt.LeftButton, Qt.NoModifier, 10)
            tryCompare(host.sideNavNotice, "opened", false, 400)
        }
    }
}
