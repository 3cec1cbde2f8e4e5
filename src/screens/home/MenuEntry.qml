import QtQuick
import QtQuick.Controls.Material
import Corvane

// One entry of the section menu: icon and name, or the icon alone with the
// name as tooltip in the narrow form.
ItemDelegate {
    id: entry

    property bool compact: false
    property bool indent: false
    property bool expandable: false
    property bool expanded: false
    property string glyph
    property string family

    signal activated()

    objectName: "menu:" + text

    height: compact ? 52 : 44
    leftPadding: compact ? 0 : (indent ? 40 : Theme.spacingXxl)
    rightPadding: compact ? 0 : Theme.spacingM
    activeFocusOnTab: true
    hoverEnabled: true

    // The narrow form names the entry in a tooltip. Section names come from the
    // catalogue, so the tooltip draws them as plain text.
    readonly property string tip: compact ? text : ""
    readonly property alias tipShown: tipPopup.visible
    ToolTip {
        id: tipPopup
        visible: entry.tip !== "" && (entry.hovered || entry.visualFocus)
        delay: 400
        text: entry.tip
        contentItem: Text {
            text: tipPopup.text
            textFormat: Text.PlainText
            font: tipPopup.font
            wrapMode: Text.Wrap
            color: tipPopup.Material.foreground
        }
    }

    Accessible.name: text
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    onClicked: activated()
    // Every tap counts, also the second one of a double click.
    onDoubleClicked: activated()

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingS
            anchors.rightMargin: Theme.spacingS
            anchors.topMargin: Theme.spacingXxs
            anchors.bottomMargin: Theme.spacingXxs
            radius: 6
            color: entry.highlighted ? Theme.primaryBlue : Theme.secondaryLight
            opacity: entry.highlighted || entry.down ? 1 : entry.hovered || entry.visualFocus ? 0.5 : 0
        }
        FocusRing {
            anchors.leftMargin: Theme.spacingS
            anchors.rightMargin: Theme.spacingS
            anchors.topMargin: Theme.spacingXxs
            anchors.bottomMargin: Theme.spacingXxs
            radius: 6
            shown: entry.visualFocus
        }
    }

    contentItem: Item {
        readonly property color ink: entry.highlighted ? Theme.primaryWhite : Theme.secondaryDark

        Text {
            id: icon
            x: entry.compact ? (parent.width - width) / 2 + (entry.indent ? 6 : 0) : 0
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            text: entry.glyph
            font.family: entry.family
            font.pixelSize: entry.indent ? Theme.glyphS : Theme.glyphL
            color: entry.highlighted ? Theme.primaryWhite : Theme.primaryPink
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
        Text {
            visible: !entry.compact
            anchors.left: icon.right
            anchors.leftMargin: Theme.spacingXxl
            anchors.right: arrow.left
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontReading
            font.weight: entry.highlighted ? Font.Medium : Font.Normal
            color: parent.ink
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        MaterialIcon {
            id: arrow
            visible: entry.expandable
            anchors.right: parent.right
            anchors.bottom: entry.compact ? parent.bottom : undefined
            anchors.verticalCenter: entry.compact ? undefined : parent.verticalCenter
            anchors.rightMargin: entry.compact ? Theme.spacingXxs : 0
            name: entry.expanded ? "expand_less" : "expand_more"
            size: entry.compact ? Theme.glyphXxs : Theme.glyphM
            color: parent.ink
        }
    }
}
