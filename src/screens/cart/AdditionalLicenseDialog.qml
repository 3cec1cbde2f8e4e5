import QtQuick
import QtQuick.Controls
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
    // The keyboard goes in with it (to its first control), stays in it, and
    // goes back where it was when it closes.
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXxxl

    background: Rectangle {
        color: Theme.primaryBlueShade
        radius: 8
        Accessible.role: Accessible.Dialog
        Accessible.name: "Additional License Terms"
    }

    // Declared from the bottom up: the dialog takes its parts in the reverse
    // order of their lines, and that order is the Tab order (the terms, then
    // Dismiss and Accept).
    footer: RowLayout {
        spacing: Theme.spacingXl
        // Not laid out (it is invisible); scrolls the focused terms into view.
        FocusInView {
            area: scroll
        }
        Item { Layout.fillWidth: true }
        FilledButton {
            objectName: "dismissButton"
            Layout.bottomMargin: Theme.spacingXxl
            text: "Dismiss"
            onClicked: dialog.close()
        }
        FilledButton {
            objectName: "acceptButton"
            Layout.bottomMargin: Theme.spacingXxl
            Layout.rightMargin: Theme.spacingXxxl
            text: "Accept"
            onClicked: {
                dialog.termsAccepted = true
                dialog.close()
            }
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
            spacing: Theme.spacingXl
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

    header: ColumnLayout {
        spacing: Theme.spacingM
        Label {
            Layout.topMargin: Theme.spacingXxxl
            Layout.leftMargin: Theme.spacingXxxl
            Layout.rightMargin: Theme.spacingXxxl
            text: "Additional License Terms"
            font.bold: true
            font.pixelSize: Theme.fontHeading
            color: Theme.primaryWhite
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingXxxl
            Layout.rightMargin: Theme.spacingXxxl
            implicitHeight: 1
            color: Theme.primaryWhite
        }
    }

    onOpened: contentItem.parent.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    onClosed: answered(termsAccepted)
}
