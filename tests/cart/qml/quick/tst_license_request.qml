import QtQuick
import QtQuick.Controls.Material
import QtTest
import Corvane
import CorvaneTest

// The store asks, the dialog answers: the same wiring as the application root.
Item {
    id: root
    width: 1000
    height: 700

    AdditionalLicenseDialog {
        id: dialog
        onAnswered: accepted => Store.cart.answerAdditionalLicense(accepted)
    }
    Connections {
        target: Store.cart
        function onAdditionalLicenseRequested(terms) { dialog.show(terms) }
    }
    SignalSpy { id: infos; target: Store.notices; signalName: "infoMsgShown" }
    SignalSpy { id: errors; target: Store.notices; signalName: "errorMsgShown" }

    TestCase {
        name: "LicenseRequest"
        when: windowShown

        function init() {
            infos.clear()
            errors.clear()
            Driver.prepareTermsCart()
        }

        function titles() {
            var list = []
            for (var i = 0; i < dialog.terms.length; ++i)
                list.push(dialog.terms[i].title)
            return list
        }

        function test_refusalKeepsCart() {
            Store.cart.onInstall(null)
            tryCompare(dialog, "opened", true)
            compare(titles(), ["base requires Base EULA", "app requires App EULA"])
            verify(Store.cart.installPending)
            mouseClick(root, 5, 5)
            tryCompare(dialog, "visible", false)
            compare(errors.count, 1)
            compare(errors.signalArguments[0][0], "Additional terms not accepted.")
            compare(infos.count, 0)
            compare(Store.cart.count, 2)
            verify(!Store.cart.installPending)
        }

        function test_acceptSends() {
            Store.cart.onInstall(null)
            tryCompare(dialog, "opened", true)
            dialog.termsAccepted = true
            dialog.close()
            tryCompare(infos, "count", 1)
            compare(infos.signalArguments[0][0], "Initiated installation of 2 container(s).")
            compare(Store.cart.count, 0)
            compare(errors.count, 0)
        }
    }
}
