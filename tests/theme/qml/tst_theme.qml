import QtQuick
import QtTest
import Corvane

TestCase {
    name: "Theme"

    function test_paletteComesFromTheConfiguration() {
        compare(Theme.tertiaryYellow, Qt.color("#123456"))
        compare(Theme.primaryBlue, Qt.color("#001F63"))
        compare(Theme.tertiaryBlack, Qt.color("#000000"))
    }

    function test_storeIsOneSingleton() {
        verify(Store !== null)
        compare(Store.catalogue.isLoading, true)
        compare(Store.catalogue.displayedContainers.count, 0)
    }

    function test_assetsResolveInTheBundle() {
        verify(Theme.assetUrl(AppConfig.logo).toString().endsWith("/assets/logo.png"))
    }
}
