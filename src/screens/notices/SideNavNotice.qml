import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane

// Short green notice at the bottom of the window (removed, started, ...);
// gone after a moment, or earlier when swiped away vertically.
TimedNotice {
    id: notice

    property string text: ""

    function show(message) {
        text = message
        contentItem.y = 0
        present()
    }

    parent: Overlay.overlay
    duration: Durations.sideNavNotice
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: parent ? Math.min(parent.width - 32, 560) : 0
    padding: 0
    background: null

    contentItem: Rectangle {
        implicitHeight: label.implicitHeight + 28
        color: Theme.noticeGreen
        radius: 4
        opacity: 1 - Math.min(Math.abs(y) / 80, 0.8)

        Label {
            id: label
            anchors.fill: parent
            anchors.margins: 14
            text: notice.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primaryWhite
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        DragHandler {
            id: swipe
            xAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return
                if (Math.abs(parent.y) > 40)
                    notice.close()
                else
                    parent.y = 0
            }
        }
    }
}
