import QtQuick
import Corvane

// Hosts what the store shows about the device over the whole window: the
// error bar, the unsupported-base-image dialog and the short green notices.
// What the store was asked to show before this existed comes out on start.
Item {
    id: host

    readonly property alias errorBar: errorBar
    // Made when first asked for: its texts and fonts would only delay the
    // first frame of a window that may never show it.
    property var unsupportedImageDialog: null
    readonly property alias sideNavNotice: sideNavNotice

    DeviceErrorBar { id: errorBar }
    SideNavNotice { id: sideNavNotice }

    Connections {
        target: Store.notices
        function onErrorsToShow(lines) { errorBar.show(lines) }
        function onErrorDialogRequested() {
            if (!host.unsupportedImageDialog)
                host.unsupportedImageDialog = Qt.createComponent("UnsupportedImageDialog.qml").createObject(host)
            host.unsupportedImageDialog.open()
        }
        function onSideNavMessage(text) { sideNavNotice.show(text) }
    }

    Component.onCompleted: Store.notices.noticeHostReady()
}
