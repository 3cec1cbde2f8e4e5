import QtQuick
import QtQuick.Controls.Material
import Corvane

// The entry's picture (or the configured card image), with a play button over
// it when the entry has a video.
Rectangle {
    id: picture

    property string source
    property string video

    readonly property alias playButton: play
    // The picture, or what stands in for it, is there to be drawn.
    readonly property bool loaded: image.status === Image.Ready || image.status === Image.Error

    signal playRequested(string address)

    color: Theme.tertiaryBlack
    radius: 4
    clip: true

    Image {
        id: image
        readonly property bool own: picture.source !== "" && status !== Image.Error
        anchors.fill: parent
        anchors.margins: own ? Theme.spacingM : 0
        source: own ? picture.source : Theme.assetUrl(AppConfig.card)
        sourceSize.height: 400
        fillMode: Image.PreserveAspectFit
        smooth: true
        Accessible.ignored: true
    }

    AbstractButton {
        id: play
        objectName: "playButton"
        visible: picture.video !== ""
        anchors.centerIn: parent
        width: Math.min(96, picture.height * 0.6)
        height: width
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Play video"
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: picture.playRequested(picture.video)

        // A dark disc under the pink arrow keeps it visible on any picture.
        contentItem: MaterialIcon {
            name: "play_arrow"
            size: play.width * 0.8
            color: Theme.primaryPink
            opacity: play.pressed ? 0.7 : 1
        }
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.6)
            border.width: play.activeFocus ? 3 : 2
            border.color: play.activeFocus ? Theme.primaryWhite : Theme.primaryPink
        }
    }
}
