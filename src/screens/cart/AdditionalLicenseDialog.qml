import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The additional licence terms of an installation request. `answered` gives
// true only after Accept; Dismiss, Escape or a tap beside the dialog give false.
Dialog {
    id: dialog

    property bool termsAccepted: false
    // Each element {"title", "address"}, in the order to show.
    property var terms: []

    signal answered(bool accepted)

    function show(list) {
        terms = list
        termsAccepted = false
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 64 : 640, 720)
    height: Math.min(parent ? parent.height - 64 : 560, Math.max(260, body.implicitHeight + 170))
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 20
    Accessible.role: Accessible.Dialog
    Accessible.name: "Additional License Terms"

    background: Rectangle {
        color: Theme.primaryBlueShade
        radius: 8
    }

    header: ColumnLayout {
        spacing: 8
        Label {
            Layout.topMargin: 20
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: "Additional License Terms"
            font.bold: true
            font.pixelSize: 20
            color: Theme.primaryWhite
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: 1
            color: Theme.primaryWhite
        }
    }

    contentItem: ScrollView {
        id: scroll
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        // A Repeater, not a ListView: every item lives as long as the dialog,
        // so its state and its fetched text survive scrolling.
        ColumnLayout {
            id: body
            width: scroll.availableWidth
            spacing: 12
            Repeater {
                id: items
                model: dialog.terms
                delegate: ExpandableTerms {
                    required property var modelData
                    Layout.fillWidth: true
                    title: modelData.title
                    address: modelData.address
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 12
        Item { Layout.fillWidth: true }
        Button {
            objectName: "dismissButton"
            Layout.bottomMargin: 16
            text: "Dismiss"
            highlighted: true
            Material.accent: Theme.primaryBlue
            Material.foreground: Theme.primaryWhite
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.close()
        }
        Button {
            objectName: "acceptButton"
            Layout.bottomMargin: 16
            Layout.rightMargin: 20
            text: "Accept"
            highlighted: true
            Material.accent: Theme.primaryBlue
            Material.foreground: Theme.primaryWhite
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: {
                dialog.termsAccepted = true
                dialog.close()
            }
        }
    }

    onClosed: answered(termsAccepted)
}
