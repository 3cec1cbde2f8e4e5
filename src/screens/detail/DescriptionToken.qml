import QtQuick
import Corvane

// One word or link of a description paragraph that holds links.
Text {
    id: token

    required property var modelData
    property real maxWidth: 0
    property real gapWidth: 4
    readonly property string link: modelData.link
    readonly property bool isLink: link !== ""

    signal activated(string link)

    objectName: isLink ? "link:" + link : ""
    text: modelData.text
    textFormat: Text.PlainText
    color: isLink ? Theme.primaryWhiteShade : Theme.primaryWhite
    font.pixelSize: Theme.fontReading
    font.underline: isLink
    lineHeight: 1.15
    // A word longer than the line breaks anywhere rather than running out.
    width: Math.min(implicitWidth, maxWidth)
    rightPadding: modelData.gap ? gapWidth : 0
    wrapMode: implicitWidth > maxWidth ? Text.WrapAnywhere : Text.NoWrap

    activeFocusOnTab: isLink
    // Words are read with their paragraph; links on their own.
    Accessible.ignored: !isLink
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: if (isLink) activated(link)
    Keys.onReturnPressed: if (isLink) activated(link)
    Keys.onEnterPressed: if (isLink) activated(link)
    Keys.onSpacePressed: if (isLink) activated(link)

    Rectangle {
        visible: token.activeFocus
        anchors.fill: parent
        anchors.rightMargin: token.rightPadding
        color: "transparent"
        border.width: 1
        border.color: Theme.primaryWhite
    }

    MouseArea {
        anchors.fill: parent
        anchors.rightMargin: token.rightPadding
        enabled: token.isLink
        cursorShape: Qt.PointingHandCursor
        onClicked: token.activated(token.link)
    }
}
