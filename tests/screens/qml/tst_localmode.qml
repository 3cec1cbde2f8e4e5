import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// A separate file: the launch configuration is read when the engine first uses it.
TestCase {
    id: testCase
    name: "HomeScreenLocalMode"
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        HomeScreen { width: 1280; height: 800 }
    }

    function initTestCase() {
        Driver.setLocal(true)
    }
    function cleanupTestCase() {
        Driver.setLocal(false)
    }

    function test_helpDoesNothing() {
        const h = createTemporaryObject(homeComponent, testCase)
        compare(AppConfig.isLocal, true)
        Driver.clearOpenedUrls()
        mouseClick(h.headerBar.helpButton)
        compare(Driver.openedUrls, [])
    }
}
