import QtQuick
import QtQuick.Controls.Material
import Corvane

// The bar at the foot of a strip card: being installed (no reaction), remove,
// add, or a grey add for a name the catalogue lacks (no reaction either).
Rectangle {
    id: bar

    property string entryName
    property EntryView entry

    readonly property string mode: !entry || !entry.known ? "unknown"
                                   : entry.beingInstalled ? "installing"
                                   : entry.inCart ? "remove" : "add"
    readonly property string label: mode === "installing" ? "Being installed"
                                    : mode === "remove" ? "Remove from cart" : "Add to Cart"
    readonly property bool actionable: mode === "add" || mode === "remove"

    // Decides on the store's state at the moment of the tap.
    function press() {
        if (!entry || !entry.known || entry.beingInstalled)
            return
        if (entry.inCart)
            Store.cart.removeFromCartByName(entry.name)
        else
            Store.cart.addToCart(entry.name)
    }

    implicitHeight: 36
    color: mode === "unknown" ? Theme.inactiveGrey
           : mode === "remove" ? Theme.primaryPink : Theme.primaryBlue
    activeFocusOnTab: actionable

    Accessible.role: actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: label + " " + entryName
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()
    Keys.onSpacePressed: press()

    Rectangle {
        anchors.fill: parent
        color: Theme.primaryWhite
        opacity: area.pressed && bar.actionable ? 0.25 : area.containsMouse && bar.actionable ? 0.12 : 0
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        visible: bar.activeFocus
        color: "transparent"
        border.width: 2
        border.color: Theme.primaryWhite
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        Loader {
            active: bar.mode === "installing"
            visible: active
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                running: true
                padding: 0
                Material.accent: Theme.primaryWhite
            }
        }
        Text {
            text: bar.label
            textFormat: Text.PlainText
            color: Theme.primaryWhite
            font.pixelSize: 14
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    // Swallows taps in every state, so the bar never opens the card.
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: bar.actionable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: bar.press()
    }
}
