import QtQuick
import QtQuick.Controls.Material
import Corvane

// Name, summary, size line, category line and the buttons of the entry.
Column {
    id: facts

    // The screen's entry as Store.detailOf gives it.
    property var detail: ({})
    // The same, read again when the device fields change: size and sources.
    property var live: ({})
    property string entryName
    // The same entry as a card shows it: whether it is in the cart, installed.
    property EntryView entry

    readonly property alias sizePill: sizePill
    readonly property alias cartControl: cartControl
    readonly property alias checkCodeButton: checkCode
    readonly property alias goBackButton: goBack
    readonly property alias categoryRepeater: categories

    signal goBackRequested()
    signal openRequested(string address)

    spacing: Theme.spacingXl

    Label {
        objectName: "entryName"
        width: parent.width
        text: facts.detail.name ?? ""
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontDisplay
        font.bold: true
        color: Theme.primaryWhite
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "entrySummary"
        width: parent.width
        text: facts.detail.summary ?? ""
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontLead
        color: Theme.primaryWhite
        wrapMode: Text.Wrap
    }

    Row {
        spacing: Theme.spacingM
        MaterialIcon {
            name: "download"
            size: Theme.glyphL
            color: Theme.primaryBlue
            anchors.verticalCenter: parent.verticalCenter
        }
        InfoPill {
            id: sizePill
            objectName: "sizePill"
            text: facts.live.size ?? ""
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Row {
        width: parent.width
        spacing: Theme.spacingM
        MaterialIcon {
            id: labelIcon
            name: "label"
            size: Theme.glyphL
            color: Theme.primaryBlue
        }
        Flow {
            width: parent.width - labelIcon.width - parent.spacing
            spacing: Theme.spacingS
            Repeater {
                id: categories
                model: facts.detail.categories ?? []
                // categoryLabel
                delegate: InfoPill {
                    required property string modelData
                    text: modelData
                }
            }
        }
    }

    // getButtons: flows onto further lines when the facts are narrow.
    Flow {
        width: parent.width
        spacing: Theme.spacingL

        CartControl {
            id: cartControl
            objectName: "cartControl"
            entryName: facts.entryName
            card: facts.entry
        }
        // checkCode
        PillButton {
            id: checkCode
            objectName: "checkCodeButton"
            visible: (facts.live.sources ?? "") !== ""
            text: "Check Code"
            fill: Theme.primaryBlue
            onClicked: facts.openRequested(facts.live.sources)
        }
        // goBack
        PillButton {
            id: goBack
            objectName: "goBackButton"
            text: "Go Back"
            fill: Theme.primaryBlue
            onClicked: facts.goBackRequested()
        }
    }
}
