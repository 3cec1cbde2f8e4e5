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
        TestSupport.setLocal(true)
    }
    function cleanupTestCase() {
        TestSupport.setLocal(false)
    }

    function test_helpDoesNothing() {
        const h = createTemporaryObject(homeComponent, testCase)
        compare(AppConfig.isLocal, true)
        TestSupport.clearOpenedUrls()
        mouseClick(h.headerBar.helpButton)
        compare(TestSupport.openedUrls, [])
    }
}
