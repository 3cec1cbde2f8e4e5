import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// A separate file: the launch configuration is read when the engine first uses it.
TestCase {
    id: testCase
    name: "ContainerDetailLocalMode"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: detailComponent
        ContainerDetailScreen { windowWidth: 1280; windowHeight: 800; width: 1280; height: 800 }
    }

    function initTestCase() {
        Driver.setLocal(true)
        Store.catalogue.getContainers()
        tryVerify(() => Store.cardOf("alpha").known === true, 5000)
    }
    function cleanupTestCase() {
        Driver.setLocal(false)
    }

    SignalSpy { id: linkSpy; signalName: "activated" }
    SignalSpy { id: playSpy; signalName: "clicked" }
    SignalSpy { id: codeSpy; signalName: "clicked" }

    function click(screen, item) {
        const f = screen.scroller
        const top = item.mapToItem(f.contentItem, 0, 0).y
        f.contentY = Math.max(0, Math.min(top - 20, f.contentHeight - f.height))
        mouseClick(item)
    }

    function test_nothingOpens() {
        Driver.resetDevice()
        Driver.clearOpenedUrls()
        compare(AppConfig.isLocal, true)
        Store.selectedContainerName = "alpha"
        const s = createTemporaryObject(detailComponent, testCase)
        verify(s.facts.checkCodeButton.visible)
        // Below the fold: made once the first frame is out.
        tryVerify(() => findChild(s, "link:mailto:help@alpha.example") !== null)
        const link = findChild(s, "link:mailto:help@alpha.example")
        linkSpy.target = link
        playSpy.target = s.picture.playButton
        codeSpy.target = s.facts.checkCodeButton
        click(s, s.facts.checkCodeButton)
        click(s, s.picture.playButton)
        click(s, link)
        // Each was really pressed, and nothing went to the browser.
        compare(codeSpy.count, 1)
        compare(playSpy.count, 1)
        compare(linkSpy.count, 1)
        compare(Driver.openedUrls, [])
    }
}
