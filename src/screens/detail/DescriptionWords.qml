import QtQuick
import Corvane

// Words of a description paragraph that holds links, as wide as they would be
// one by one (see DescriptionText): one word, a word wider than the line
// (broken anywhere, as a word of its own would be), or words sharing a line.
// Read with their paragraph, never on their own.
Text {
    // What DescriptionText's pieces and tests read of every piece.
    readonly property string link: ""
    readonly property bool isLink: false
    property bool gap: false
    property real gapWidth: 0
    property bool breaksAnywhere: false

    textFormat: Text.PlainText
    color: Theme.primaryWhite
    font.pixelSize: Theme.fontReading
    lineHeight: 1.15
    rightPadding: gap ? gapWidth : 0
    wrapMode: breaksAnywhere ? Text.WrapAnywhere : Text.NoWrap
    Accessible.ignored: true
}
