import QtQuick
import Corvane

// The detail screen's cart control: always about its own entry as the store has
// it, deciding at the tap from the store's state then.
PillButton {
    id: control

    property string entryName
    // The entry named `entryName` as the store has it (the screen's own view).
    property EntryView card

    readonly property string mode: !card ? "add"
                                    : card.beingInstalled ? "installing"
                                    : card.installed ? "installed"
                                    : card.inCart ? "remove" : "add"

    function tap() {
        if (!card || !card.known || card.beingInstalled || card.installed)
            return
        if (card.inCart)
            Store.cart.removeFromCartByName(entryName)
        else
            Store.cart.addToCart(entryName)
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
}
