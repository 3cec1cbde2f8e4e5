import QtQuick
import Corvane

// The grid's idle card bodies (see CardBody). A body waiting here is hidden,
// out of the accessibility tree and lets go of its picture, but keeps its
// texts laid out and stays where it was (moving it costs the renderer its
// whole subtree). A card asks first for the body that last showed its
// entry: a search that brings entries back then shapes none of their texts.
Item {
    id: spares

    // Bodies kept in all, shown or waiting (the grid sets it): below it a
    // card with no body of its own gets a new one rather than another
    // entry's, so that the other entry's texts stay laid out.
    property int capacity: 48
    property int alive: 0
    // Least recently given back first.
    property var waiting: []
    // Entry name to its waiting body (a Map: names are outside text).
    property var byName: new Map()
    // Bodies made so far; a search that brings rows back makes none.
    property int made: 0

    visible: false

    function unlist(body) {
        waiting.splice(waiting.indexOf(body), 1)
        if (byName.get(body.name) === body)
            byName.delete(body.name)
    }

    // The entry's own summary: while the grid hands a card another row, its
    // roles change one by one, so its summary may still be the last row's.
    function summaryOf(name) {
        return Store.catalogue.displayedContainers.summaryOf(name)
    }

    // A body showing `card`'s values, parented to it.
    function take(card) {
        const values = {
            width: card.width,
            height: card.height,
            name: card.name,
            summary: summaryOf(card.name),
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
        let body = byName.get(card.name)
        if (!body && alive >= capacity && waiting.length > 0)
            body = waiting[0]
        if (body) {
            unlist(body)
            for (const key in values)
                body[key] = values[key]
        } else {
            ++made
            ++alive
            body = bodyComponent.createObject(spares, values)
        }
        if (body.parent !== card)
            body.parent = card
        return body
    }

    function giveBack(body) {
        body.retired = true
        body.focused = false
        body.current = false
        // A body of the same entry already waiting stays as an anonymous spare.
        byName.set(body.name, body)
        waiting.push(body)
        if (alive > capacity) {
            const oldest = waiting[0]
            unlist(oldest)
            --alive
            oldest.destroy()
        }
    }

    Component {
        id: bodyComponent
        CardBody {}
    }
}
