import QtQuick
import QtQuick.Controls
import Corvane

// The launcher's window with the cart screen holding a few entries: one with
// required and recommended entries, its dependency, one needing a camera.
MyApp {
    id: app

    readonly property var entries: ["panel-browser", "font-pack", "camera-demo", "mqtt-bridge"]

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
                Store.addToCart(name)
            Store.refreshCart()
            app.stack().push("qrc:/qt/qml/Corvane/screens/cart/CartScreen.qml", {}, StackView.Immediate)
        }
    }
}
