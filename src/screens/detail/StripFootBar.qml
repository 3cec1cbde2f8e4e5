import QtQuick
import QtQuick.Controls.Material
import Corvane

// The bar at the foot of a strip card: being installed (no reaction), remove,
// add, or a grey add for a name the catalogue lacks (no reaction either).
PressableStrip {
    id: bar

    property string entryName
    property EntryView entry

    readonly property string mode: !entry || !entry.known ? "unknown"
                                   : entry.beingInstalled ? "installing"
                                   : entry.inCart ? "remove" : "add"
    readonly property string label: mode === "installing" ? "Being installed"
                                    : mode === "remove" ? "Remove from cart" : "Add to Cart"
    actionable: mode === "add" || mode === "remove"

    // Decides on the store's state at the moment of the tap.
    function press() {
        if (!entry || !entry.known || entry.beingInstalled)
            return
        if (entry.inCart)
            Store.cart.removeFromCartByName(entry.name)
        else
            Store.cart.addToCart(entry.name)
    }

    color: mode === "unknown" ? Theme.inactiveGrey
           : mode === "remove" ? Theme.primaryPink : Theme.primaryBlue
    // Taps are taken in every state, so the bar never opens the card.
    onActivated: press()

    Accessible.name: label + " " + entryName

    Row {
        anchors.centerIn: parent
        spacing: Theme.spacingM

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
            font.pixelSize: Theme.fontBody
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
}
