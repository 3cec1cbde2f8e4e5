import QtQuick
import Corvane

// Hosts what the store shows about the device over the whole window: the
// error bar, the unsupported-base-image dialog and the short green notices.
// What the store was asked to show before this existed comes out on start.
Item {
    id: host

    readonly property alias errorBar: errorBar
    readonly property alias unsupportedImageDialog: unsupportedImageDialog
    readonly property alias sideNavNotice: sideNavNotice

    DeviceErrorBar { id: errorBar }
    UnsupportedImageDialog { id: unsupportedImageDialog }
    SideNavNotice { id: sideNavNotice }

    Connections {
        target: Store
        function onErrorsToShow(lines) { errorBar.show(lines) }
        function onErrorDialogRequested() { unsupportedImageDialog.open() }
        function onSideNavMessage(text) { sideNavNotice.show(text) }
    }

    Component.onCompleted: Store.noticeHostReady()
}
