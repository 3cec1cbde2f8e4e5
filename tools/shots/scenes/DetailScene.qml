import QtQuick
import QtQuick.Controls
import Corvane

// The launcher's window with the detail screen of an entry that has required
// and recommended entries, opened once the catalogue is read; with atEnd set,
// scrolled down to its last strip.
MyApp {
    id: app

    readonly property string entryName: "panel-browser"
    property bool atEnd: false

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
            if (Store.detailOf(app.entryName).name === undefined)
                return
            running = false
            Store.selectedContainerName = app.entryName
            app.stack().push("qrc:/qt/qml/Corvane/screens/detail/ContainerDetailScreen.qml",
                             {}, StackView.Immediate)
            endTimer.running = app.atEnd
        }
    }
    Timer {
        id: endTimer
        interval: 300
        onTriggered: {
            const scroller = app.stack().currentItem.scroller
            scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
        }
    }
}
