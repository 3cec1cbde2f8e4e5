import QtQuick
import QtQuick.Controls.Material
import Corvane

// The lower box of the device panel: the containers the device reports as
// installed, one row each, in the device's order.
Rectangle {
    id: box
    objectName: "installedPanel"

    readonly property alias list: list

    signal detailRequested(string name)

    color: Theme.secondaryDark
    radius: 8

    Label {
        objectName: "noInstalled"
        anchors.centerIn: parent
        visible: Store.device.installedRows.count === 0
        text: "No installed containers found."
        textFormat: Text.PlainText
        color: Theme.primaryWhite
        font.pixelSize: Theme.fontCaption
    }

    ListView {
        id: list
        objectName: "installedList"
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS
        clip: true
        // Only rows on screen exist, so only they are in the accessibility tree.
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        model: Store.device.installedRows
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        ListTabbing {
            id: rowTabbing
            view: list
        }

        delegate: InstalledRow {
            width: ListView.view.width
            tabbing: rowTabbing
            onDetailRequested: name => box.detailRequested(name)
        }
    }
}
