import QtQuick
import QtTest
import Corvane

Item {
    id: root
    width: 800; height: 480

    UpdateNotice { id: notice }

    TestCase {
        name: "UpdateNotice"
        when: windowShown

        function test_showsThenHides() {
            compare(notice.visible, false)
            Store.catalogue.displayUpdateInfo("28", 200)
            compare(notice.visible, true)
            compare(notice.publishedBuild, "28")
            compare(notice.background.color, Theme.primaryBlue)
            const label = notice.contentItem
            compare(label.text, "A new version is available - Click here to download.")
            compare(label.color, Theme.primaryWhite)
            compare(label.Accessible.name, label.text)
            compare(notice.y + notice.height, root.height) // at the bottom
            tryCompare(notice, "visible", false, 2000)
        }

        function test_againRestartsTheTime() {
            Store.catalogue.displayUpdateInfo("29", 300)
            wait(200)
            Store.catalogue.displayUpdateInfo("30", 300)
            wait(200)
            compare(notice.visible, true)
            compare(notice.publishedBuild, "30")
            tryCompare(notice, "visible", false, 2000)
        }
    }
}
