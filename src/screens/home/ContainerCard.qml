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
    // The grid keeps the cards of rows that left it (index -1) or that it
    // pooled for reuse: out of sight, out of the accessibility tree and out of
    // reach of presses until they show a row again.
    property bool pooled: false
    readonly property bool retired: pooled || index < 0

    signal openRequested(string name)

    GridView.onPooled: pooled = true
    GridView.onReused: pooled = false
    visible: !retired
    enabled: !retired

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: summary
    Accessible.ignored: retired
    Accessible.onPressAction: if (!retired) openRequested(name)
    Keys.onReturnPressed: openRequested(name)
    Keys.onEnterPressed: openRequested(name)
    Keys.onSpacePressed: openRequested(name)

    // A drawn shadow: Material's elevation effect costs a layer per card,
    // which made every search keystroke three times slower.
    Rectangle {
        anchors.fill: frame
        anchors.topMargin: cardArea.containsMouse || card.activeFocus ? 3 : 1
        anchors.bottomMargin: cardArea.containsMouse || card.activeFocus ? -4 : -2
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        radius: 4
        color: Theme.tertiaryBlack
        opacity: cardArea.containsMouse || card.activeFocus ? 0.22 : 0.14
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: 4
        radius: 3
        color: Theme.primaryWhite
        border.width: card.activeFocus ? 2 : 0
        border.color: Theme.primaryPink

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
                // A retired card lets go of its picture until it shows a row again.
                source: card.retired ? "" : own ? card.picture : Theme.assetUrl(AppConfig.card)
                // Decoded at the size it is drawn: less memory, no scaling per frame.
                sourceSize.width: Math.ceil(width)
                sourceSize.height: Math.ceil(height)
                fillMode: Image.PreserveAspectFit
                smooth: true
                // Already at its drawn size: mipmaps would only add a third to
                // every texture. The provider keeps its own bounded cache, so the
                // engine's cache would only hold a second copy of the picture.
                cache: !own
                asynchronous: true
                Accessible.ignored: true
            }

            // The status icons, made only for a card with a status to show: a
            // card without one (most of them) pays nothing for them.
            Loader {
                x: 6
                y: 6
                active: card.isNewRelease || card.inCart || card.beingInstalled
                        || card.isInstalled
                sourceComponent: Rectangle {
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

                    // Fixed icons, not a Repeater over `shown`: a reused card only
                    // toggles them, so no icon is made or laid out again.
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
                        MaterialIcon {
                            visible: card.isNewRelease
                            name: "new_releases"
                            size: 20
                            color: Theme.primaryPink
                        }
                        MaterialIcon {
                            visible: card.inCart
                            name: "shopping_cart"
                            size: 20
                            color: Theme.secondaryLight
                        }
                        MaterialIcon {
                            visible: card.beingInstalled
                            name: "hourglass_bottom"
                            size: 20
                            color: Theme.secondaryLight
                        }
                        MaterialIcon {
                            visible: card.isInstalled
                            name: "save"
                            size: 20
                            color: Theme.secondaryLight
                        }
                    }
                }
            }
        }

        // Placed by hand rather than in a Column, which would place them again
        // on every change of either. Their width from the card's, not anchors:
        // anchors apply only once the frame is complete, after the texts were
        // laid out, so a new card would lay out both texts twice (first
        // wrapping at zero width).
        // Text, not Label: a Label's style and font lookup cost a card more
        // than its layout.
        Text {
            id: nameText
            x: 10
            y: pictureArea.height + 8
            width: card.width - 2 * (frame.anchors.margins + x)
            // A Label names itself after its text; a Text needs telling.
            Accessible.name: text
            Accessible.ignored: card.retired
            text: card.name
            textFormat: Text.PlainText
            font.family: Theme.labelFamily
            font.pixelSize: 16
            font.bold: true
            color: Theme.tertiaryBlack
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            x: nameText.x
            y: nameText.y + nameText.height + 4
            width: nameText.width
            Accessible.name: text
            Accessible.ignored: card.retired
            // An entry without a summary keeps an empty line.
            text: card.summary
            textFormat: Text.PlainText
            font.family: Theme.labelFamily
            font.pixelSize: 13
            color: Theme.secondaryDark
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
            // Two lines always, so every strip sits at the same height. From
            // the pixel size asked for, not fontInfo: fontInfo changes while the
            // text is first laid out, and the new height would lay it out again.
            height: 2 * Math.ceil(font.pixelSize * 1.3)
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
            hidden: card.retired
        }
    }
}
