import QtQuick
import QtQuick.Controls.Material
import Corvane

// What a grid card draws. Bodies outlive the cards that show them: the grid
// makes the card of a row that comes into view before it lets go of the
// cards pushed out, so a widened search would make every body anew. The
// card hands its values over, and then only those that change: a text set
// to what it already shows is not laid out again.
Item {
    id: body

    property string name
    property string summary
    property string picture
    property bool inCart
    property bool isInstalled
    property bool beingInstalled
    property bool isNewRelease
    property bool focused: false
    // Its card is the grid's current one: the strip is then a stop of the Tab chain.
    property bool current: false
    // Waiting among the spares: nothing of it is shown, exposed or pressable.
    property bool retired: true

    readonly property alias strip: strip

    visible: !retired

    // A tap on the body outside its strip: its card opens the entry.
    signal openRequested()

    // A drawn shadow: Material's elevation effect costs a layer per card,
    // which made every search keystroke three times slower.
    Rectangle {
        anchors.fill: frame
        anchors.topMargin: cardArea.containsMouse || body.focused ? 3 : 1
        anchors.bottomMargin: cardArea.containsMouse || body.focused ? -4 : -2
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        radius: 4
        // It lies on the page's white only, so it can be drawn opaque.
        color: cardArea.containsMouse || body.focused ? Theme.cardShadowRaised : Theme.cardShadow
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: Theme.spacingXs
        radius: 3
        // The picture and the strip cover the rest: only the band between
        // them shows the card's white (below), as an opaque square the
        // software renderer draws nothing under.
        color: "transparent"
        border.width: body.focused ? 2 : 0
        border.color: Theme.primaryPink

        Rectangle {
            x: frame.border.width
            y: pictureArea.height
            width: frame.width - 2 * x
            height: strip.y - y
            color: Theme.primaryWhite
        }

        // Under everything in the card, so the strip's own taps win.
        MouseArea {
            id: cardArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: body.openRequested()
        }

        Rectangle {
            id: pictureArea
            width: parent.width
            height: Math.round((parent.height) * 4 / 7)
            color: Theme.tertiaryBlack
            clip: true

            Image {
                id: image
                readonly property bool own: body.picture !== "" && status !== Image.Error
                anchors.fill: parent
                anchors.margins: own ? 5 : 0
                // A retired body lets go of its picture until it shows a row again.
                source: body.retired ? "" : own ? body.picture : Theme.assetUrl(AppConfig.card)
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
                active: body.isNewRelease || body.inCart || body.beingInstalled
                        || body.isInstalled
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
                            body.isNewRelease ? "new_releases" : "",
                            body.inCart ? "shopping_cart" : "",
                            body.beingInstalled ? "hourglass_bottom" : "",
                            body.isInstalled ? "save" : "",
                        ].filter(n => n !== "")
                        anchors.centerIn: parent
                        spacing: Theme.spacingXxs
                        MaterialIcon {
                            visible: body.isNewRelease
                            name: "new_releases"
                            size: Theme.glyphS
                            color: Theme.primaryPink
                        }
                        MaterialIcon {
                            visible: body.inCart
                            name: "shopping_cart"
                            size: Theme.glyphS
                            color: Theme.secondaryLight
                        }
                        MaterialIcon {
                            visible: body.beingInstalled
                            name: "hourglass_bottom"
                            size: Theme.glyphS
                            color: Theme.secondaryLight
                        }
                        MaterialIcon {
                            visible: body.isInstalled
                            name: "save"
                            size: Theme.glyphS
                            color: Theme.secondaryLight
                        }
                    }
                }
            }
        }

        // Placed by hand rather than in a Column, which would place them again
        // on every change of either. Their width from the body's, not anchors:
        // anchors apply only once the frame is complete, after the texts were
        // laid out, so a new card would lay out both texts twice (first
        // wrapping at zero width).
        // Text, not Label: a Label's style and font lookup cost a card more
        // than its layout.
        Text {
            id: nameText
            x: 10
            y: pictureArea.height + 8
            width: body.width - 2 * (frame.anchors.margins + x)
            // A Label names itself after its text; a Text needs telling.
            Accessible.name: text
            Accessible.ignored: body.retired
            text: body.name
            textFormat: Text.PlainText
            font.family: Theme.labelFamily
            font.pixelSize: Theme.fontTitle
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
            Accessible.ignored: body.retired
            // An entry without a summary keeps an empty line.
            text: body.summary
            textFormat: Text.PlainText
            font.family: Theme.labelFamily
            font.pixelSize: Theme.fontCaption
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
            name: body.name
            inCart: body.inCart
            beingInstalled: body.beingInstalled
            isNewRelease: body.isNewRelease
            hidden: body.retired
            tabStop: body.current
        }

        // The frame's ring again, over the picture and the strip that cover its edge.
        FocusRing {
            shown: body.focused
            radius: 3
        }
    }
}
