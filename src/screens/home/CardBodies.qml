import QtQuick
import Corvane

// The grid's spare card bodies (see CardBody). Out of sight and out of the
// accessibility tree; a body waiting here keeps its texts and lets go of its
// picture.
Item {
    id: spares

    // Enough for a screenful pushed out by a widened search, with room to spare.
    property int capacity: 48
    property var waiting: []
    // Bodies made so far; a search that brings rows back makes none.
    property int made: 0

    visible: false

    // A body showing `card`'s values, parented to it.
    function take(card) {
        const values = {
            width: card.width,
            height: card.height,
            name: card.name,
            summary: card.summary,
            picture: card.picture,
            inCart: card.inCart,
            isInstalled: card.isInstalled,
            beingInstalled: card.beingInstalled,
            isNewRelease: card.isNewRelease,
            focused: card.showsFocus,
            current: card.current,
            // Last, so the picture asked for is already the new one.
            retired: card.retired
        }
        let body = waiting.pop()
        if (body) {
            for (const key in values)
                body[key] = values[key]
        } else {
            ++made
            body = bodyComponent.createObject(spares, values)
        }
        body.parent = card
        return body
    }

    function giveBack(body) {
        body.retired = true
        body.focused = false
        body.current = false
        if (waiting.length >= capacity) {
            body.destroy()
            return
        }
        body.parent = spares
        waiting.push(body)
    }

    Component {
        id: bodyComponent
        CardBody {}
    }
}
