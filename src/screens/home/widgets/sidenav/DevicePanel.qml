import QtQuick
import QtQuick.Controls.Material
import Corvane

// The full device panel: connecting and authenticating, replication, the
// device's addresses and its installed containers. It follows the store by
// bindings; on every store notification the address field shows the store's
// address again and the one-off choices (found device, replication target)
// start over, while the user and token fields, scroll positions and open
// lists stay as they are.
Page {
    id: panel
    objectName: "devicePanel"

    readonly property real panelWidth: 380
    // Window height in logical pixels; the boxes share the column by it.
    property real windowHeight: Window.height
    readonly property bool tall: windowHeight > 600

    readonly property alias form: form
    readonly property alias installedPanel: installedPanel
    readonly property alias scroller: scroller
    readonly property alias userField: form.userField
    readonly property alias tokenField: form.tokenField
    readonly property alias addressField: form.addressField

    signal detailRequested(string name)

    // Steps of every drawing that bindings do not cover.
    function redraw() {
        form.redraw()
    }

    Connections {
        target: Store
        function onNotified() { panel.redraw() }
    }
    Component.onCompleted: redraw()

    Accessible.role: Accessible.Pane
    Accessible.name: "Device Information"

    background: Rectangle { color: Theme.secondaryMedium }

    header: Label {
        objectName: "panelHeading"
        text: "Device Information"
        textFormat: Text.PlainText
        color: Theme.primaryWhite
        font.pixelSize: Theme.fontSubheading
        font.weight: Font.DemiBold
        topPadding: Theme.spacingL
        bottomPadding: Theme.spacingS
        leftPadding: Theme.spacingXl
        background: Rectangle { color: Theme.secondaryMedium }
    }

    // Down the form and the installed rows, into view as the focus moves;
    // also in the drawer.
    FocusInView {
        area: panel
    }

    Flickable {
        id: scroller
        objectName: "panelScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        Column {
            id: column
            x: 8
            width: scroller.width - 16
            height: Math.round(panel.windowHeight * 0.9)
            spacing: Theme.spacingS

            // What the headings leave is shared 4 : 5 (form : list), or 16 : 5 on short windows.
            readonly property real shared: height - connectHeading.height - listHeading.height - 3 * spacing
            readonly property int formShares: panel.tall ? 4 : 16

            Label {
                id: connectHeading
                text: "Connect to device"
                textFormat: Text.PlainText
                color: Theme.primaryWhite
                font.pixelSize: Theme.fontReading
                font.weight: Font.Medium
            }
            DeviceForm {
                id: form
                width: parent.width
                height: Math.max(0, column.shared * column.formShares / (column.formShares + 5))
            }
            Label {
                id: listHeading
                text: "Devices Containers"
                textFormat: Text.PlainText
                color: Theme.primaryWhite
                font.pixelSize: Theme.fontReading
                font.weight: Font.Medium
            }
            InstalledContainersPanel {
                id: installedPanel
                width: parent.width
                height: Math.max(0, column.shared * 5 / (column.formShares + 5))
                onDetailRequested: name => panel.detailRequested(name)
            }
        }
    }
}
