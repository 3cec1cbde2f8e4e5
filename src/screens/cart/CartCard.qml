import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// One cart entry in the narrow layout: picture, name, then either the version
// choice, the dependency information and the delete control (in a row or a
// column), or the warning and the delete control.
Rectangle {
    id: card

    required property int index
    required property string name
    required property string picture
    required property bool isInstalled
    required property bool isSupported
    required property var versions
    required property var mandatoryDependencies
    required property var capabilities

    property var warningLines: []
    property string warningText: ""
    // Details side by side (wider windows) or stacked.
    property bool detailsInRow: true
    // The first version of the entry's record for the device's architecture, or null.
    property var initialVersion: null

    readonly property bool offersVersion: !isInstalled && isSupported
    readonly property alias versionDropdown: versionDropdown
    readonly property alias infoIcon: infoIcon
    readonly property alias warningIcon: warningIcon
    readonly property alias details: details
    // The cart's Tab order: every card's controls in turn, in cart order.
    property ListTabbing tabbing
    readonly property var tabStops: [versionDropdown, infoIcon, detailsDelete, warningIcon, warningDelete]
        .filter(control => control.visible && control.activeFocusOnTab)

    function tab(control, forward) {
        return tabbing !== null && tabbing.step(index, control, forward)
    }

    signal versionChosen(string version)
    signal removeRequested()

    color: Theme.primaryBlue
    radius: 6

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        spacing: Theme.spacingM

        CartPicture {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 40
            picture: card.picture
        }

        Label {
            Layout.fillWidth: true
            text: card.name
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.fontReading
            color: Theme.primaryWhite
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        GridLayout {
            id: details
            objectName: "cardDetails"
            Layout.alignment: Qt.AlignHCenter
            visible: card.offersVersion
            flow: card.detailsInRow ? GridLayout.LeftToRight : GridLayout.TopToBottom
            columns: card.detailsInRow ? 3 : 1
            rows: card.detailsInRow ? 1 : 3
            columnSpacing: Theme.spacingL
            rowSpacing: Theme.spacingS

            Dropdown {
                id: versionDropdown
                objectName: "versionDropdown"
                Layout.alignment: Qt.AlignHCenter
                hint: "Select Version"
                values: card.versions
                reverseOrder: true
                selectedValue: card.initialVersion
                colorBackground: Theme.primaryWhite
                colorDropdown: Theme.primaryWhite
                colorText: Theme.tertiaryBlack
                onChosen: version => card.versionChosen(version)
                Keys.onTabPressed: event => event.accepted = card.tab(versionDropdown, true)
                Keys.onBacktabPressed: event => event.accepted = card.tab(versionDropdown, false)
            }
            CartTipIcon {
                id: infoIcon
                objectName: "infoIcon"
                Layout.alignment: Qt.AlignHCenter
                iconName: "info"
                iconColor: Theme.primaryWhite
                lines: card.mandatoryDependencies.length > 0
                       ? ["This container will require installation of following containers."]
                       : ["This container have no additional dependencies."]
                chips: card.mandatoryDependencies
                Keys.onTabPressed: event => event.accepted = card.tab(infoIcon, true)
                Keys.onBacktabPressed: event => event.accepted = card.tab(infoIcon, false)
            }
            CartDeleteButton {
                id: detailsDelete
                objectName: "deleteButton"
                Layout.alignment: Qt.AlignHCenter
                entryName: card.name
                onClicked: card.removeRequested()
                Keys.onTabPressed: event => event.accepted = card.tab(detailsDelete, true)
                Keys.onBacktabPressed: event => event.accepted = card.tab(detailsDelete, false)
            }
        }

        RowLayout {
            objectName: "cardWarning"
            Layout.alignment: Qt.AlignHCenter
            visible: !card.offersVersion
            spacing: Theme.spacingL
            CartTipIcon {
                id: warningIcon
                objectName: "warningIcon"
                iconName: "warning"
                iconColor: Theme.primaryWhite
                lines: card.warningLines
                spokenText: card.warningText
                Keys.onTabPressed: event => event.accepted = card.tab(warningIcon, true)
                Keys.onBacktabPressed: event => event.accepted = card.tab(warningIcon, false)
            }
            CartDeleteButton {
                id: warningDelete
                objectName: "deleteButton"
                entryName: card.name
                onClicked: card.removeRequested()
                Keys.onTabPressed: event => event.accepted = card.tab(warningDelete, true)
                Keys.onBacktabPressed: event => event.accepted = card.tab(warningDelete, false)
            }
        }
    }
}
