import QtQuick
import QtQuick.Controls.Material
import Corvane

// One cart entry in the wide layout: picture, name with its dependencies,
// version choice, why it cannot be installed, and the delete control.
Rectangle {
    id: row

    required property int index
    required property string name
    required property string picture
    required property bool isInstalled
    required property bool isSupported
    // Typed lists: kept as the model hands them, not made script arrays per
    // row, and the bindings reading their length compile.
    required property list<string> statusMessages
    required property string selectedVersion
    required property var versions
    required property list<string> mandatoryDependencies
    required property list<string> capabilities

    // The not-installable lines, worked out by the screen for this entry, and
    // the same joined for a screen reader.
    property var warningLines: []
    property string warningText: ""

    readonly property bool offersVersion: !isInstalled && isSupported
    readonly property bool showsWarning: isInstalled || !isSupported || statusMessages.length > 0
    readonly property alias versionDropdown: versionDropdown
    readonly property alias warningIcon: warningIcon
    readonly property alias deleteButton: deleteButton
    // The cart's Tab order: every row's controls in turn, in cart order.
    property ListTabbing tabbing
    readonly property var tabStops: [versionDropdown, warningIcon, deleteButton]
        .filter(control => control.visible && control.activeFocusOnTab)

    function tab(control, forward) {
        return tabbing !== null && tabbing.step(index, control, forward)
    }

    signal versionChosen(string version)
    signal removeRequested()

    implicitHeight: Math.max(72, texts.implicitHeight + 16)
    color: Theme.primaryWhite
    radius: 4
    border.width: 1
    border.color: Theme.secondaryLight

    // Placed by hand, as a row layout would (every part centred, the texts
    // taking what the fixed parts leave): a cart screen makes many rows and a
    // layout per row costs more to make than these few bindings.
    readonly property real rightOfTexts: row.offersVersion ? versionDropdown.x
                                         : row.showsWarning ? warningIcon.x : deleteButton.x

    CartPicture {
        x: Theme.spacingM
        width: 56
        height: 56
        anchors.verticalCenter: parent.verticalCenter
        picture: row.picture
    }

    Column {
        id: texts
        x: Theme.spacingM + 56 + Theme.spacingXl
        width: row.rightOfTexts - Theme.spacingXl - x
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXs
        Text {
            width: parent.width
            font.family: Theme.labelFamily
            text: row.name
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.fontTitle
            color: Theme.tertiaryBlack
            elide: Text.ElideRight
        }
        // Made only for an entry with dependencies: most rows have none.
        Loader {
            width: parent.width
            active: row.mandatoryDependencies.length > 0
            visible: active
            sourceComponent: Flow {
                objectName: "dependencyChips"
                spacing: Theme.spacingS
                Repeater {
                    model: row.mandatoryDependencies
                    NameChip { required property string modelData; text: modelData }
                }
            }
        }
    }

    Dropdown {
        id: versionDropdown
        objectName: "versionDropdown"
        x: (row.showsWarning ? warningIcon.x : deleteButton.x) - Theme.spacingXl - width
        anchors.verticalCenter: parent.verticalCenter
        visible: row.offersVersion
        hint: "Select Version"
        values: row.versions
        reverseOrder: true
        selectedValue: row.selectedVersion !== "" ? row.selectedVersion : null
        colorBackground: Theme.secondaryLight
        colorDropdown: Theme.primaryWhite
        colorText: Theme.tertiaryBlack
        onChosen: version => row.versionChosen(version)
        Keys.onTabPressed: event => event.accepted = row.tab(versionDropdown, true)
        Keys.onBacktabPressed: event => event.accepted = row.tab(versionDropdown, false)
    }

    CartTipIcon {
        id: warningIcon
        objectName: "warningIcon"
        x: deleteButton.x - Theme.spacingXl - width
        anchors.verticalCenter: parent.verticalCenter
        visible: row.showsWarning
        iconName: "warning_rounded"
        iconColor: Theme.tertiaryYellow
        circleColor: Theme.tertiaryBlack
        lines: row.warningLines
        spokenText: row.warningText
        Keys.onTabPressed: event => event.accepted = row.tab(warningIcon, true)
        Keys.onBacktabPressed: event => event.accepted = row.tab(warningIcon, false)
    }

    CartDeleteButton {
        id: deleteButton
        objectName: "deleteButton"
        x: row.width - Theme.spacingXl - width
        anchors.verticalCenter: parent.verticalCenter
        entryName: row.name
        onClicked: row.removeRequested()
        Keys.onTabPressed: event => event.accepted = row.tab(deleteButton, true)
        Keys.onBacktabPressed: event => event.accepted = row.tab(deleteButton, false)
    }
}
