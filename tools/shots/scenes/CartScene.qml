import QtQuick
import QtQuick.Controls
import Corvane

// The launcher's window with the cart screen holding a few entries: one with
// required and recommended entries, its dependency, one needing a camera.
// With boxOf set, the warning box of that entry is opened as a tap leaves it.
MyApp {
    id: app

    readonly property var entries: ["panel-browser", "font-pack", "camera-demo", "mqtt-bridge"]
    property string boxOf: ""

    function stack() {
        const children = app.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "screens")
                return children[i]
        }
        return null
    }

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            if (Store.detailOf(app.entries[0]).name === undefined)
                return
            running = false
            for (const name of app.entries)
                Store.cart.addToCart(name)
            Store.cart.refreshCart()
            app.stack().push("qrc:/qt/qml/Corvane/screens/cart/CartScreen.qml", {}, StackView.Immediate)
            boxTimer.running = app.boxOf !== ""
        }
    }
    Timer {
        id: boxTimer
        interval: 300
        onTriggered: {
            const screen = app.stack().currentItem
            const view = screen.cartView.item
            for (let i = 0; i < view.count; ++i) {
                const item = view.itemAtIndex(i)
                if (item && item.name === app.boxOf) {
                    const row = screen.wide ? item : item.card
                    row.warningIcon.pinned = true
                }
            }
        }
    }
}
