import QtQuick
import QtQuick.Controls
import Corvane

// The launcher's window with the detail screen of an entry that has required
// and recommended entries, opened once the catalogue is read.
MyApp {
    id: app

    readonly property string entryName: "panel-browser"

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
        }
    }
}
