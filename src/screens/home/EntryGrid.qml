import QtQuick
import QtQuick.Controls.Material
import Corvane

// The catalogue grid: a progress indicator while loading, "Nothing found!"
// for an empty result, else cards bound to the store's displayed list.
Item {
    id: area

    readonly property alias grid: grid
    readonly property real desiredCardWidth: 250
    readonly property real spacing: 1
    readonly property int columns: Math.max(1, Math.floor((width + spacing) / (desiredCardWidth + spacing)))

    signal openRequested(string name)

    BusyIndicator {
        anchors.centerIn: parent
        running: Store.catalogue.isLoading
        visible: running
        Material.accent: Theme.primaryBlue
        Accessible.name: "Loading"
    }

    Label {
        objectName: "nothingFound"
        anchors.centerIn: parent
        visible: !Store.catalogue.isLoading && grid.count === 0
        text: "Nothing found!"
        font.pixelSize: Theme.fontHero
        font.weight: Font.DemiBold
        color: Theme.secondaryDark
    }

    // Tab back into the grid reaches its current card wherever it was scrolled.
    FocusInView {}

    CardBodies {
        id: spareBodies
        objectName: "spareCardBodies"
        // Four grids' worth of cards: a search typed and erased again finds
        // the bodies of the entries it showed on the way.
        capacity: 4 * area.columns * (Math.ceil(grid.height / grid.cellHeight) + 1)
    }

    // The rows of a filter run are laid out at once, while the window still
    // waits for its next frame, instead of in that frame.
    Connections {
        target: Store
        function onNotified() { grid.forceLayout() }
    }

    GridView {
        id: grid
        objectName: "entryGrid"
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingXs
        anchors.rightMargin: Theme.spacingXs
        topMargin: Theme.spacingXs
        bottomMargin: Theme.spacingXs
        visible: !Store.catalogue.isLoading
        clip: true
        // The shown rows rewritten in place: a search leaves the cards where they are.
        model: Store.catalogue.displayedContainers.gridRows
        cellWidth: Math.floor((width - 1) / area.columns)
        cellHeight: 300 + area.spacing
        boundsBehavior: Flickable.StopAtBounds
        // No cards made ahead of sight: a search would refill them too, and
        // scrolling the whole grid costs less without them (bench --scroll).
        cacheBuffer: 0
        reuseItems: true // a search swaps many cards: recycle them
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: "Containers"
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: ContainerCard {
            width: grid.cellWidth - area.spacing
            height: 300
            bodies: spareBodies
            onOpenRequested: name => area.openRequested(name)
        }
    }
}
