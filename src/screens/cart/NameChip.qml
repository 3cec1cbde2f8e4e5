import QtQuick
import QtQuick.Controls.Material
import Corvane

// A small labelled chip holding a container name (plain text).
Rectangle {
    id: chip

    property alias text: label.text

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22
    width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
    height: implicitHeight
    radius: 11
    color: Theme.secondaryLight

    Text {
        id: label
        font.family: Theme.labelFamily
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.fontChip
        color: Theme.tertiaryBlack
    }
}
