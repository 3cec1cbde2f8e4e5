import QtQuick
import QtQuick.Controls.Material
import Corvane

// One catalogue entry in the grid. Bound to the list model's roles, so a
// status pass changes the card in place.
FocusScope {
    id: card

    required property int index
    required property string name
    required property string summary
    required property string picture
    required property bool inCart
    required property bool isInstalled
    required property bool beingInstalled
    required property bool isNewRelease

    readonly property alias strip: strip

    signal openRequested(string name)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: summary
    Accessible.onPressAction: openRequested(name)
    Keys.onReturnPressed: openRequested(name)
    Keys.onEnterPressed: openRequested(name)
    Keys.onSpacePressed: openRequested(name)

    Pane {
        id: frame
        anchors.fill: parent
        anchors.margins: 4
        padding: 0
        Material.elevation: cardArea.containsMouse || card.activeFocus ? 6 : 2
        Material.background: Theme.primaryWhite

        // Under everything in the card, so the strip's own taps win.
        MouseArea {
            id: cardArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.openRequested(card.name)
        }

        Rectangle {
            id: pictureArea
            width: parent.width
            height: Math.round((parent.height) * 4 / 7)
            color: Theme.tertiaryBlack
            clip: true

            Image {
                id: image
                readonly property bool own: card.picture !== "" && status !== Image.Error
                anchors.fill: parent
                anchors.margins: own ? 5 : 0
                source: own ? card.picture : Theme.assetUrl(AppConfig.card)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                asynchronous: false
                Accessible.ignored: true
            }

            Rectangle {
                visible: icons.shown.length > 0
                x: 6
                y: 6
                width: icons.implicitWidth + 8
                height: icons.implicitHeight + 4
                radius: height / 2
                color: "transparent"

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.tertiaryBlack
                    opacity: 0.55
                }

                Row {
                    id: icons
                    objectName: "statusIcons"
                    // The names of the icons that apply, in their fixed order.
                    readonly property var shown: [
                        card.isNewRelease ? "new_releases" : "",
                        card.inCart ? "shopping_cart" : "",
                        card.beingInstalled ? "hourglass_bottom" : "",
                        card.isInstalled ? "save" : "",
                    ].filter(n => n !== "")
                    anchors.centerIn: parent
                    spacing: 2
                    Repeater {
                        model: icons.shown
                        MaterialIcon {
                            required property string modelData
                            name: modelData
                            size: 20
                            color: modelData === "new_releases" ? Theme.primaryPink : Theme.secondaryLight
                        }
                    }
                }
            }
        }

        Column {
            anchors.top: pictureArea.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 4

            Label {
                width: parent.width
                text: card.name
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: Theme.tertiaryBlack
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                width: parent.width
                // An entry without a summary keeps an empty line.
                text: card.summary
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.secondaryDark
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 2
                height: 2 * fontMetrics.lineSpacing
                FontMetrics { id: fontMetrics; font.pixelSize: 13 }
            }
        }

        ActionStrip {
            id: strip
            objectName: "actionStrip"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            name: card.name
            inCart: card.inCart
            beingInstalled: card.beingInstalled
            isNewRelease: card.isNewRelease
        }
    }
}
