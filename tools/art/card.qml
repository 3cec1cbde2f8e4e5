import QtQuick
Window {
    width: 400; height: 300; visible: true; color: "#000000"
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#001F63" }
            GradientStop { position: 1; color: "#000814" }
        }
    }
    Item {
        anchors.centerIn: parent
        width: 120; height: 120
        Rectangle { x: 20; y: 20; width: 80; height: 80; radius: 16; color: "transparent"; border.color: "#6679A1"; border.width: 6; rotation: 45 }
        Rectangle { x: 45; y: 45; width: 30; height: 30; radius: 6; color: "#FF00A3"; rotation: 45 }
    }
    Text { anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: parent.bottom; anchors.bottomMargin: 24
           text: "Container"; color: "#C8C9C7"; font.pixelSize: 22; font.family: "Roboto"; font.letterSpacing: 4 }
}
