import QtQuick
import QtQuick.Controls.Material
import Corvane

// One card of a strip: the entry named `entryName`, or, when the catalogue lacks
// it, that name on the placeholder picture with a grey bar that does nothing.
Item {
    id: card

    required property string modelData
    readonly property string entryName: modelData

    readonly property EntryView entry: EntryView {
        store: Store
        entryName: card.entryName
    }
    readonly property bool known: entry.known
    readonly property alias footBar: footBar
    // The strip's Tab order: each card, then its bar, in list order.
    property ListTabbing tabbing
    required property int index
    readonly property var tabStops: [card, footBar].filter(item => item.activeFocusOnTab)
    readonly property bool showsFocus: activeFocus || footBar.activeFocus

    signal openRequested(string name)

    function open() {
        if (known)
            openRequested(entry.name)
    }

    width: 200
    height: 268
    activeFocusOnTab: known
    Accessible.role: known ? Accessible.Button : Accessible.StaticText
    Accessible.name: entry.name
    Accessible.description: known ? entry.summary : ""
    Accessible.onPressAction: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()
    Keys.onTabPressed: event => event.accepted = tabbing !== null && tabbing.step(index, card, true)
    Keys.onBacktabPressed: event => event.accepted = tabbing !== null && tabbing.step(index, card, false)

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: Theme.spacingXs
        radius: 3
        color: Theme.primaryWhite
        border.width: card.showsFocus ? 2 : 0
        border.color: Theme.primaryPink

        MouseArea {
            anchors.fill: parent
            enabled: card.known
            cursorShape: Qt.PointingHandCursor
            onClicked: card.open()
        }

        Rectangle {
            id: pictureArea
            width: parent.width
            height: 112
            color: Theme.tertiaryBlack
            clip: true

            Image {
                readonly property bool own: card.known && card.entry.picture !== "" && status !== Image.Error
                anchors.fill: parent
                anchors.margins: own ? 5 : 0
                source: own ? card.entry.picture : Theme.assetUrl(AppConfig.card)
                sourceSize.height: 224
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.ignored: true
            }
        }

        Column {
            anchors.top: pictureArea.bottom
            anchors.topMargin: Theme.spacingM
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.spacingL
            anchors.rightMargin: Theme.spacingL
            spacing: Theme.spacingXs

            Label {
                objectName: "stripCardName"
                width: parent.width
                text: card.entry.name
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontTitle
                font.bold: true
                color: Theme.tertiaryBlack
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                width: parent.width
                text: card.known ? card.entry.summary : ""
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontCaption
                color: Theme.secondaryDark
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 2
                // Two lines always, so every bar sits at the same height.
                height: Math.ceil(2 * summaryMetrics.lineSpacing)
                FontMetrics {
                    id: summaryMetrics
                    font.pixelSize: Theme.fontCaption
                }
            }
        }

        StripFootBar {
            id: footBar
            objectName: "stripFootBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            entryName: card.entryName
            entry: card.entry
            Keys.onTabPressed: event => event.accepted = card.tabbing !== null && card.tabbing.step(card.index, footBar, true)
            Keys.onBacktabPressed: event => event.accepted = card.tabbing !== null && card.tabbing.step(card.index, footBar, false)
        }

        // The frame's ring again, over the picture and the bar that cover its edge.
        FocusRing {
            shown: card.showsFocus
            radius: 3
        }
    }
}
