import QtQuick
import QtQuick.Controls.Material
import Corvane

// The update notice: shown at the bottom of its parent when the store reports
// a different published build, for the duration the store gives. Tapping the
// text opens the Windows installer archive in the system browser.
TimedNotice {
    id: notice

    property string publishedBuild: ""

    function show(build, durationMs) {
        publishedBuild = build
        duration = durationMs
        present()
    }

    function openInstaller() {
        Links.openExternal(AppConfig.windowsInstallerUrl)
    }

    // Sits over the bottom of the screen that holds it, shown and hidden at once.
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: 48
    padding: 0
    enter: null
    exit: null

    background: Rectangle { color: Theme.primaryBlue }

    Connections {
        target: Store.catalogue
        function onDisplayUpdateInfo(publishedBuild, durationMs) { notice.show(publishedBuild, durationMs) }
    }

    contentItem: Label {
        id: label
        text: "A new version is available - Click here to download."
        color: Theme.primaryWhite
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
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
