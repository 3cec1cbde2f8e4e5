import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// One licence document: its title row with the arrow, and below it the text,
// fetched once when the item is made. The text is shown as plain text.
ColumnLayout {
    id: item

    required property string title
    required property string address
    property bool expanded: true
    readonly property alias content: license.content
    readonly property alias loading: license.loading

    function fetchLicenseContent() { license.fetchLicenseContent() }

    spacing: Theme.spacingXs

    LicenseContent {
        id: license
        address: item.address
    }

    Component.onCompleted: fetchLicenseContent()

    RowLayout {
        Layout.fillWidth: true

        Label {
            Layout.fillWidth: true
            text: item.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.plainBlack
            font.pixelSize: Theme.fontReading
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ToolButton {
            id: arrow
            objectName: "termsArrow"
            text: IconGlyphs.text("arrow_drop_down")
            font.family: IconGlyphs.family("arrow_drop_down")
            font.pixelSize: Theme.glyphXl
            rotation: item.expanded ? 180 : 0
            Material.foreground: Theme.plainBlack
            Accessible.name: (item.expanded ? "Hide " : "Show ") + item.title
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: item.expanded = !item.expanded

            FocusRing {
                shown: arrow.visualFocus
                radius: width / 2
                border.color: Theme.primaryWhite
            }
        }
    }

    Label {
        objectName: "termsContent"
        Layout.fillWidth: true
        visible: item.expanded
        text: item.content
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.primaryWhite
        font.pixelSize: Theme.fontCaption
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
