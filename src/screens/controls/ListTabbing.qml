import QtQuick

// Tab through a list or grid that makes only the delegates in sight: in model
// order, each delegate's `tabStops` (its controls, in order) in turn, bringing
// the next delegate into view before it takes the focus; past either end, on
// to what comes before or after the view. The view's children come in the
// order they were made, which scrolling back up breaks, so Tab cannot follow
// them. A control's Tab and Backtab handlers call `step` with its delegate's
// index.
QtObject {
    id: tabbing

    // A ListView or a GridView (either: count, itemAtIndex and
    // positionViewAtIndex) whose delegates have `tabStops`.
    property var view

    function stopsAt(index) {
        const item = view.itemAtIndex(index)
        return item && item.tabStops ? item.tabStops : []
    }
    function contains(item) {
        for (let p = item; p; p = p.parent) {
            if (p === view)
                return true
        }
        return false
    }
    // Moves the focus on from `control` of the delegate at `index`; true once done.
    function step(index, control, forward) {
        const reason = forward ? Qt.TabFocusReason : Qt.BacktabFocusReason
        const own = stopsAt(index)
        const at = own.indexOf(control)
        const next = at + (forward ? 1 : -1)
        if (at >= 0 && next >= 0 && next < own.length) {
            own[next].forceActiveFocus(reason)
            return true
        }
        for (let i = index + (forward ? 1 : -1); i >= 0 && i < view.count; i += forward ? 1 : -1) {
            view.positionViewAtIndex(i, ListView.Contain)
            const stops = stopsAt(i)
            if (stops.length > 0) {
                stops[forward ? 0 : stops.length - 1].forceActiveFocus(reason)
                return true
            }
        }
        // Past the last delegate: the first stop outside the view.
        let item = control
        for (let n = 0; n <= view.count * 8 + 8; ++n) {
            item = item.nextItemInFocusChain(forward)
            if (!item || item === control)
                return false
            if (!contains(item)) {
                item.forceActiveFocus(reason)
                return true
            }
        }
        return false
    }
}
