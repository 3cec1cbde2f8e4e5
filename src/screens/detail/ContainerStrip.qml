import QtQuick
import QtQuick.Controls.Material
import Corvane

// A sideways row of cards, one per name, in list order. Used for both the
// superseding and the recommended entries; it keeps only its scroll position.
ListView {
    id: strip

    // The names to show; fixed with the screen's entry.
    property var names: []
    // The cards are made once this is set: at once when the strip may be in
    // sight, else once the screen has drawn what is.
    property bool made: true

    signal openRequested(string name)

    orientation: ListView.Horizontal
    implicitHeight: 268 + 14
    spacing: Theme.spacingM
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: made ? names : []
    activeFocusOnTab: false
    keyNavigationEnabled: false

    ScrollBar.horizontal: ScrollBar {
        policy: strip.contentWidth > strip.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        Material.foreground: Theme.primaryWhite
    }

    ListTabbing {
        id: cardTabbing
        view: strip
    }

    delegate: StripCard {
        tabbing: cardTabbing
        onOpenRequested: name => strip.openRequested(name)
        // Tab into a card scrolls it into view.
        onActiveFocusChanged: if (activeFocus) strip.positionViewAtIndex(index, ListView.Contain)
    }
}
