import QtQuick
Window {
    color: "transparent"
    width: 400; height: 200; visible: true
    Row {
        anchors.centerIn: parent
        spacing: 18
        Item {
            width: 120; height: 120
            Rectangle { anchors.fill: parent; radius: 26; color: "#001F63" }
            Rectangle { x: 30; y: 30; width: 60; height: 60; radius: 14; color: "#FF00A3"; rotation: 45 }
            Rectangle { x: 46; y: 46; width: 28; height: 28; radius: 6; color: "#001F63"; rotation: 45 }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text { text: "Corvane"; font.pixelSize: 64; font.bold: true; color: "#001F63"; font.family: "Roboto" }
            Text { text: "LAUNCHER"; font.pixelSize: 22; font.letterSpacing: 8; color: "#FF00A3"; font.family: "Roboto" }
        }
    }
}
