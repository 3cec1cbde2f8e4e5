import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// The installation request's short notice at the bottom of the window: the
// information look (white on blue) or the warning look (black on amber).
TimedNotice {
    id: notice

    property string text
    property bool warning: false

    function showInfo(message) { show(message, false) }
    function showError(message) { show(message, true) }
    function show(message, isWarning) {
        text = message
        warning = isWarning
        present()
    }

    parent: Overlay.overlay
    duration: Durations.cartNotice
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 400
    padding: Theme.spacingXxl

    background: Rectangle {
        color: notice.warning ? Theme.noticeAmber : Theme.tertiaryBlue
    }

    contentItem: Label {
        text: notice.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: notice.warning ? Theme.plainBlack : Theme.primaryWhite
        font.weight: notice.warning ? Font.Medium : Font.Normal
        font.pixelSize: Theme.fontReading
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
