import QtQuick
import QtQuick.Controls.Material
import Corvane

// The strip at the foot of a card. Cart states act on their own; "Already
// Installed" swallows the tap; "Being installed" lets it through to the card.
PressableStrip {
    id: strip

    property string name
    property bool inCart
    property bool beingInstalled
    property bool isNewRelease
    // Its card sits in the grid's reuse pool: nothing of it is exposed or pressable.
    property bool hidden: false
    // Only the strip of the grid's current card takes Tab.
    property bool tabStop: true
    // Exact name test against the device's list, as the card's overlay may differ.
    readonly property bool installed: Store.device.installedContainers.indexOf(name) >= 0

    readonly property string mode: beingInstalled ? "installing"
                                   : installed ? "installed"
                                   : inCart ? "remove" : "add"
    readonly property string label: mode === "installing" ? "Being installed"
                                    : mode === "installed" ? "Already Installed"
                                    : mode === "remove" ? "Remove from cart" : "Add to Cart"
    actionable: mode === "add" || mode === "remove"
    activeFocusOnTab: (actionable && tabStop && !hidden) || activeFocus

    function press() {
        if (hidden)
            return
        if (mode === "add")
            Store.cart.addToCart(name)
        else if (mode === "remove")
            Store.cart.removeFromCartByName(name)
    }

    color: mode === "installed" ? Theme.secondaryMedium
           : mode === "remove" ? Theme.primaryPink : Theme.primaryBlue
    // "Already Installed" lightens under a press too: the tap is taken, with no action.
    tintsWhenPressed: true
    // "Being installed" has no action: the tap goes to the card below.
    pointerEnabled: mode !== "installing"
    onActivated: press()

    Accessible.name: label + " " + name
    Accessible.ignored: hidden

    Row {
        anchors.centerIn: parent
        spacing: Theme.spacingM

        // The spinner of an entry being installed, else the mark of a new
        // release: made only for a strip that shows one, most strips show neither.
        Loader {
            active: strip.mode === "installing" || strip.isNewRelease
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: strip.mode === "installing" ? spinner : newMark
        }
        Text {
            text: strip.label
            textFormat: Text.PlainText
            color: Theme.primaryWhite
            font.pixelSize: Theme.fontBody
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: strip.hidden
        }
    }

    Component {
        id: spinner
        BusyIndicator {
            width: 20
            height: 20
            running: true
            padding: 0
            Material.accent: Theme.primaryWhite
        }
    }
    Component {
        id: newMark
        MaterialIcon {
            name: "new_releases_rounded"
            size: Theme.glyphS
            color: Theme.primaryPink
            Accessible.ignored: strip.hidden
            Accessible.role: Accessible.Graphic
            Accessible.name: "New"
        }
    }
}
