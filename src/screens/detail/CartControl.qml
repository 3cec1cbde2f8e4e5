import QtQuick
import Corvane

// The detail screen's cart control: always about its own entry, redrawn on every
// store notification, and deciding again at the tap from the store's state then.
PillButton {
    id: control

    property string entryName

    // Bumped on every store notification; the state below reads the store again.
    property int revision: 0
    readonly property var card: { revision; return Store.cardOf(entryName) }
    readonly property string mode: card.beingInstalled ? "installing"
                                    : card.installed ? "installed"
                                    : card.inCart ? "remove" : "add"

    function tap() {
        const now = Store.cardOf(entryName)
        if (!now.known || now.beingInstalled || now.installed)
            return
        if (now.inCart)
            Store.removeFromCartByName(entryName)
        else
            Store.addToCart(entryName)
    }

    text: mode === "installing" ? "Being installed"
          : mode === "installed" ? "Already installed"
          : mode === "remove" ? "Remove from cart" : "Add to Cart"
    fill: mode === "installing" ? Theme.primaryBlueShade
          : mode === "installed" ? Theme.inactiveGrey
          : mode === "remove" ? Theme.primaryPink : Theme.primaryBlue
    busy: mode === "installing"
    hoverEnabled: mode === "add" || mode === "remove"
    onClicked: tap()

    Connections {
        target: Store
        function onNotified() { control.revision++ }
    }
}
