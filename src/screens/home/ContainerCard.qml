import QtQuick
import QtQuick.Controls.Material
import Corvane

// One catalogue entry in the grid. Bound to the list model's roles, so a
// status pass or a filter run changes the card in place. What it draws is a
// CardBody taken from the grid's spares while the card shows a row, the one
// that last showed its entry where there is one, and handed back when the
// card leaves the row (removed, pooled or destroyed).
Item {
    id: card

    required property int index
    required property string name
    required property string summary
    required property string picture
    required property bool inCart
    required property bool isInstalled
    required property bool beingInstalled
    required property bool isNewRelease

    // Where bodies come from and go back to (the grid's spares).
    property CardBodies bodies
    property CardBody body: null
    readonly property Item strip: body ? body.strip : null
    // The grid keeps the cards of rows that left it (index -1) or that it
    // pooled for reuse: out of sight, out of the accessibility tree and out of
    // reach of presses until they show a row again.
    property bool pooled: false
    readonly property bool retired: pooled || index < 0
    // The grid is one stop of the Tab chain: its current card, then that
    // card's strip; the arrow keys move the current card (GridView's own).
    // A card keeps its stop until the focus has left it: Qt keeps it on the
    // focused item anyway.
    readonly property bool current: GridView.isCurrentItem
    readonly property bool showsFocus: activeFocus || (strip !== null && strip.activeFocus)

    signal openRequested(string name)

    function attach() {
        if (!body && !retired && bodies)
            body = bodies.take(card)
    }
    function detach() {
        if (body && bodies)
            bodies.giveBack(body)
        body = null
    }

    Component.onCompleted: attach()
    Component.onDestruction: detach()
    GridView.onPooled: pooled = true
    GridView.onReused: pooled = false
    onRetiredChanged: retired ? detach() : attach()
    // Another entry in the same place (a filter run rewrites the rows): the
    // body stays and takes the new texts. Handing it another entry's body
    // would move both bodies' whole subtrees in the scene graph, which costs
    // the renderer far more than laying out two texts.
    onNameChanged: {
        if (!body)
            return
        body.name = name
        body.summary = bodies.summaryOf(name)
    }

    // Only a change reaches the body: a text set to what it shows is not laid out again.
    onSummaryChanged: if (body) body.summary = bodies.summaryOf(body.name)
    onPictureChanged: if (body) body.picture = picture
    onInCartChanged: if (body) body.inCart = inCart
    onIsInstalledChanged: if (body) body.isInstalled = isInstalled
    onBeingInstalledChanged: if (body) body.beingInstalled = beingInstalled
    onIsNewReleaseChanged: if (body) body.isNewRelease = isNewRelease
    onShowsFocusChanged: if (body) body.focused = showsFocus
    onCurrentChanged: if (body) body.current = current
    onWidthChanged: if (body) body.width = width
    onHeightChanged: if (body) body.height = height

    visible: !retired
    enabled: !retired

    Connections {
        target: card.body
        function onOpenRequested() { card.openRequested(card.name) }
    }

    activeFocusOnTab: current || activeFocus
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.description: summary
    Accessible.ignored: retired
    Accessible.onPressAction: if (!retired) openRequested(name)
    Keys.onReturnPressed: openRequested(name)
    Keys.onEnterPressed: openRequested(name)
    Keys.onSpacePressed: openRequested(name)
}
