import QtQuick
import QtQuick.Controls.Material
import Corvane

ApplicationWindow {
    id: window

    title: "Corvane Launcher"
    width: 1280
    height: 800
    visible: true

    Material.theme: Material.Light
    Material.primary: Theme.primaryBlue
    Material.accent: Theme.primaryPink
    Material.foreground: Theme.tertiaryBlack
    Material.background: Theme.primaryWhite
    locale: Qt.locale("en_US")

    // Every primary press anywhere restarts the inactivity timer, also over
    // controls; a tap that no control took counts once more when it completes.
    ActivityDetector {
        window: window
        onPressed: App._resetTimer()
        onTapped: App._resetTimer()
    }

    StackView {
        id: stack
        objectName: "screens"
        anchors.fill: parent
        initialItem: HomeScreen {}
    }

    // The installation request's dialog, notices and return to a fresh home screen.
    Component {
        id: freshHome
        HomeScreen {}
    }
    // Made on the first request, from its file: with the window, its texts and
    // fonts would only delay the first frame.
    property var licenseDialog: null
    function showLicenseDialog(terms) {
        if (!licenseDialog) {
            licenseDialog = Qt.createComponent("cart/AdditionalLicenseDialog.qml")
                .createObject(window.contentItem, { objectName: "licenseDialog" })
            licenseDialog.answered.connect(accepted => Store.cart.answerAdditionalLicense(accepted))
        }
        licenseDialog.show(terms)
    }
    CartNotice {
        id: cartNotice
        objectName: "cartNotice"
    }
    Connections {
        target: Store.cart
        function onAdditionalLicenseRequested(terms) { window.showLicenseDialog(terms) }
        function onFreshHomeRequested() { stack.replace(null, freshHome) }
    }
    Connections {
        target: Store.notices
        function onInfoMsgShown(text) { cartNotice.showInfo(text) }
        function onErrorMsgShown(text) { cartNotice.showError(text) }
    }
    DeviceNotices {}
}
