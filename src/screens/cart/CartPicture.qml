import QtQuick
import Corvane

// An entry's picture, or the configured card image when it has none.
Rectangle {
    id: frame

    property string picture

    color: Theme.tertiaryBlack
    radius: 4
    clip: true

    Image {
        readonly property bool own: frame.picture !== "" && status !== Image.Error
        anchors.fill: parent
        anchors.margins: own ? Theme.spacingXs : 0
        source: own ? frame.picture : Theme.assetUrl(AppConfig.card)
        sourceSize.height: 256
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        mipmap: true
        Accessible.ignored: true
    }
}
