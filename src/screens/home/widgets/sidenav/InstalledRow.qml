import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// One installed container: its name, the screen it shows on, start or stop,
// remove, and the way to its detail screen when the catalogue lists it.
Rectangle {
    id: row

    required property int index
    required property string name
    required property bool running
    required property bool locked
    required property bool listed
    required property var screen

    readonly property alias screenList: screenList
    readonly property alias startStopButton: startStopButton
    readonly property alias removeButton: removeButton
    readonly property alias arrow: arrow
    // The list's Tab order: every row's controls in turn, in the device's order.
    property ListTabbing tabbing
    readonly property var tabStops: [screenList, startStopButton, removeButton, arrow]
        .filter(control => control.visible && control.enabled && control.activeFocusOnTab)

    signal detailRequested(string name)

    function tab(control, forward) {
        return tabbing !== null && tabbing.step(index, control, forward)
    }
    function openDetail() {
        if (!listed)
            return
        if (Store.selectInstalledContainer(index))
            detailRequested(Store.selectedContainerName)
    }

    implicitHeight: 40
    radius: height / 2
    color: Theme.secondaryLight

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: Theme.spacingS
        spacing: 0

        Label {
            objectName: "installedName"
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            color: Theme.tertiaryBlack
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Dropdown {
            id: screenList
            objectName: "screenList"
            Layout.preferredWidth: 100
            Layout.rightMargin: Theme.spacingS
            visible: Store.device.screensAvailable.length >= 2
            hint: "Screen"
            values: [""].concat(Store.device.screensAvailable)
            selectedValue: row.screen === undefined ? null : row.screen
            Keys.onTabPressed: event => event.accepted = row.tab(screenList, true)
            Keys.onBacktabPressed: event => event.accepted = row.tab(screenList, false)
            onChosen: value => Store.device.screenChange(row.name, value)
        }
        RoundIconButton {
            id: startStopButton
            objectName: "startStopButton"
            visible: !row.locked
            iconName: row.running ? "stop" : "play_arrow"
            iconColor: row.running ? Theme.tertiaryBlack : Theme.primaryPink
            tip: row.running ? "Stop" : "Start"
            Keys.onTabPressed: event => event.accepted = row.tab(startStopButton, true)
            Keys.onBacktabPressed: event => event.accepted = row.tab(startStopButton, false)
            onClicked: Store.device.startOrStop([row.name], !row.running)
        }
        Item { implicitWidth: Theme.spacingS; visible: !row.locked }
        RoundIconButton {
            id: removeButton
            objectName: "removeButton"
            visible: !row.locked
            iconName: "delete"
            iconColor: Theme.primaryPink
            tip: "Remove"
            Keys.onTabPressed: event => event.accepted = row.tab(removeButton, true)
            Keys.onBacktabPressed: event => event.accepted = row.tab(removeButton, false)
            onClicked: Store.device.removeContainers([row.name])
        }
        Item { implicitWidth: Theme.spacingS }
        // Drawn but invisible for a container the catalogue does not list, so rows line up.
        RoundButton {
            id: arrow
            objectName: "detailArrow"
            implicitWidth: 30
            implicitHeight: 30
            padding: 0
            flat: true
            opacity: row.listed ? 1 : 0
            enabled: row.listed
            activeFocusOnTab: row.listed
            contentItem: MaterialIcon {
                name: "arrow_forward"
                size: Theme.glyphM
                color: Theme.primaryWhite
            }
            ToolTip.visible: row.listed && (hovered || visualFocus)
            ToolTip.text: "Open details"
            ToolTip.delay: 400
            Accessible.ignored: !row.listed
            Accessible.name: ToolTip.text
            Accessible.onPressAction: row.openDetail()
            Keys.onTabPressed: event => event.accepted = row.tab(arrow, true)
            Keys.onBacktabPressed: event => event.accepted = row.tab(arrow, false)
            Keys.onReturnPressed: row.openDetail()
            Keys.onEnterPressed: row.openDetail()
            onClicked: row.openDetail()

            // Black: the row's light grey leaves pink and white too faint.
            FocusRing {
                shown: arrow.visualFocus
                radius: width / 2
                border.color: Theme.tertiaryBlack
            }
        }
    }

    // The shown screen follows the store on every drawing, also after a choice the device refused.
    Connections {
        target: Store
        function onNotified() { screenList.currentValue = row.screen === undefined ? null : row.screen }
    }
}
