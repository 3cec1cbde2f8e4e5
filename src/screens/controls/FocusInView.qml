import QtQuick

// Keeps the control that has the keyboard focus in sight: each Flickable
// between it and `area` (lists and grids included) scrolls, innermost first,
// just far enough to show it whole. Pointer scrolling is left alone.
Item {
    id: follower

    // Only focus inside this item is followed.
    property Item area: parent
    // Room left between the control and the edge it was brought to.
    property real margin: 8

    function reveal(item) {
        if (!item || !area)
            return
        const flickables = []
        let p = item
        while (p && p !== area) {
            if (p instanceof Flickable)
                flickables.push(p)
            p = p.parent
        }
        if (!p)
            return
        for (const f of flickables) {
            const at = item.mapToItem(f.contentItem, 0, 0)
            f.contentY = shifted(f.contentY, f.height, at.y, item.height,
                                 f.originY - f.topMargin, f.originY + f.contentHeight + f.bottomMargin)
            f.contentX = shifted(f.contentX, f.width, at.x, item.width,
                                 f.originX - f.leftMargin, f.originX + f.contentWidth + f.rightMargin)
        }
    }
    // The new start of a view `size` long at `position` that shows [start, start + length],
    // or its top end when it cannot show it all; within [lowest, highest - size].
    function shifted(position, size, start, length, lowest, highest) {
        const top = start - margin
        const bottom = start + length + margin
        let next = position
        if (bottom > position + size)
            next = bottom - size
        if (top < next)
            next = top
        return Math.max(lowest, Math.min(next, highest - size))
    }

    visible: false

    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() { follower.reveal(follower.Window.activeFocusItem) }
    }
}
