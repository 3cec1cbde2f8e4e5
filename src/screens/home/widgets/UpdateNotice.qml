import QtQuick
import QtQuick.Controls.Material
import Corvane

// The update notice: shown at the bottom of its parent when the store reports
// a different published build, for the duration the store gives. Tapping the
// text opens the Windows installer archive in the system browser.
Rectangle {
    id: notice

    property string publishedBuild: ""

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: 48
    color: Theme.primaryBlue
    visible: false
    z: 100

    function show(build, durationMs) {
        publishedBuild = build
        hideTimer.interval = durationMs
        visible = true
        hideTimer.restart()
    }

    function openInstaller() {
        Links.openExternal(AppConfig.windowsInstallerUrl)
    }

    Connections {
        target: Store
        function onDisplayUpdateInfo(publishedBuild, durationMs) { notice.show(publishedBuild, durationMs) }
    }

    Timer {
        id: hideTimer
        onTriggered: notice.visible = false
    }

    Label {
        id: label
        anchors.centerIn: parent
        text: "A new version is available - Click here to download."
        color: Theme.primaryWhite
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.onPressAction: notice.openInstaller()

        TapHandler {
            onTapped: notice.openInstaller()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
