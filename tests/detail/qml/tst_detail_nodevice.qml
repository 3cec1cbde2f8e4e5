import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

// A separate file, so a store of its own: no device has reported an
// architecture or been given an address.
TestCase {
    id: testCase
    name: "ContainerDetailNoDevice"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: stackComponent
        StackView {
            width: testCase.width
            height: testCase.height
            initialItem: Item {}
        }
    }
    Component {
        id: detailComponent
        ContainerDetailScreen {}
    }

    function initTestCase() {
        Store.catalogue.getContainers()
        tryVerify(() => Store.cardOf("alpha").known === true, 5000)
    }
    function init() {
        Driver.resetDevice()
        Driver.clearOpenedUrls()
    }

    // A stack holding one detail screen for `name`, sized as a window of w × h.
    function openOn(name, w, h) {
        const stack = createTemporaryObject(stackComponent, testCase)
        Store.selectedContainerName = name
        const screen = stack.push(detailComponent, {windowWidth: w || 1280, windowHeight: h || 800},
                                  StackView.Immediate)
        verify(screen)
        compare(screen.entryName, name)
        return screen
    }
    // Scrolls the screen's content so that `item` is on screen, then clicks it.
    function click(screen, item, x, y) {
        const f = screen.scroller
        const top = item.mapToItem(f.contentItem, 0, 0).y
        f.contentY = Math.max(0, Math.min(top - 20, f.contentHeight - f.height))
        if (x === undefined)
            mouseClick(item)
        else
            mouseClick(item, x, y)
    }
    function texts(repeater) {
        const out = []
        for (let i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i).text)
        return out
    }

    function test_sizePill() {
        const s = openOn("alpha")
        // No device architecture: every architecture of the catalogue.
        compare(Store.device.deviceArchitectures, [])
        compare(s.facts.sizePill.text, "100 - 200 MB")
    }

    function test_checkCode_data() {
        return [
            {tag: "first record without device", name: "alpha", shown: true},
            {tag: "no sources key", name: "gamma", shown: false},
            {tag: "no records at all", name: "bare", shown: false},
        ]
    }
    function test_checkCode(data) {
        compare(Store.device.deviceArchitectures, [])
        const s = openOn(data.name)
        compare(s.facts.checkCodeButton.visible, data.shown)
    }

    // The only case of this file that gives the store an address.
    function test_ipPlaceholder() {
        const s = openOn("alpha")
        const first = s.description.paragraphs[0]
        verify(first.text.indexOf("http://<ip>:8080/ui.") >= 0, first.text)
        // The mail address is a link already (once the description, below
        // the fold, is made); the address with the placeholder is not.
        tryVerify(() => findChild(s, "link:mailto:help@alpha.example") !== null)
        verify(!findChild(s, "link:http://<ip>:8080/ui"))
        // The markup stays text.
        compare(s.description.paragraphs[1].text, "Second line <b>not bold</b>.")
        compare(s.description.paragraphs[1].tokens.length, 0)

        Store.device.authentication("user", "token", "10.1.2.3")
        verify(s.description.paragraphs[0].text.indexOf("http://10.1.2.3:8080/ui.") >= 0)
        const link = findChild(s, "link:http://10.1.2.3:8080/ui")
        verify(link)
        compare(link.text, "http://10.1.2.3:8080/ui")
        compare(link.color, Theme.primaryWhiteShade)
        click(s, link)
        compare(Driver.openedUrls, ["http://10.1.2.3:8080/ui"])
    }
}
