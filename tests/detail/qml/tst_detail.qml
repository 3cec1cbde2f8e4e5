import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import CorvaneTest

TestCase {
    id: testCase
    name: "ContainerDetailScreen"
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
    // The card at `index` of a strip, once made: a strip below the fold is
    // made after the screen's first frame.
    function stripCard(strip, index) {
        tryVerify(() => strip.itemAtIndex(index) !== null)
        return strip.itemAtIndex(index)
    }
    // The description's link to `address`, once made (see stripCard).
    function link(screen, address) {
        tryVerify(() => findChild(screen, "link:" + address) !== null)
        return findChild(screen, "link:" + address)
    }
    function texts(repeater) {
        const out = []
        for (let i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i).text)
        return out
    }

    function test_widthThresholds_data() {
        return [
            {tag: "1151 side by side", w: 1151, side: true, box: 0.8},
            {tag: "1150 stacked", w: 1150, side: false, box: 0.8},
            {tag: "601", w: 601, side: false, box: 0.8},
            {tag: "600", w: 600, side: false, box: 0.9},
        ]
    }
    function test_widthThresholds(data) {
        const s = openOn("alpha", data.w, 800)
        compare(s.sideBySide, data.side)
        compare(s.contentBox.width, data.w * data.box)
        compare(s.topBlock.width, data.w * 0.7)
        compare(s.supersededBanner.width, data.w * 0.7)
        compare(s.description.width, data.w * 0.7)
        if (data.side) {
            compare(s.facts.y, 0)
            verify(s.facts.x >= s.picture.x + s.picture.width)
        } else {
            compare(s.facts.x, 0)
            verify(s.facts.y >= s.picture.y + s.picture.height)
        }
    }

    function test_heightThresholds_data() {
        return [
            {tag: "600", h: 600, box: 0.8},
            {tag: "599", h: 599, box: 0.7},
        ]
    }
    function test_heightThresholds(data) {
        const s = openOn("alpha", 1280, data.h)
        compare(s.contentBox.height, data.h * data.box)
        compare(s.scroller.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
    }

    // Xvfb and remote displays get the software renderer, which leaves shader
    // effects and layer effects out: nothing shown may depend on them.
    function test_drawnWithoutShaders() {
        const screen = openOn("alpha")
        Driver.drawnAgain(screen)
        compare(Driver.shaderItems(screen.Window.window), [])
    }

    function test_facts() {
        const s = openOn("alpha")
        compare(findChild(s, "entryName").text, "alpha")
        compare(findChild(s, "entrySummary").text, "The first entry")
        compare(texts(s.facts.categoryRepeater), ["graphics", "web"])
        verify(s.picture.playButton.visible)
        const b = openOn("bare")
        compare(findChild(b, "entryName").text, "bare")
        compare(findChild(b, "entrySummary").text, "")
        compare(b.facts.categoryRepeater.count, 0)
        verify(!b.picture.playButton.visible)
        compare(b.description.paragraphs.length, 0)
        compare(b.facts.sizePill.text, "")
    }

    function test_sizePill() {
        Driver.message("/corvane/_arch", "arm64")
        const s = openOn("alpha")
        compare(s.facts.sizePill.text, "100 MB")
        const g = openOn("gamma")
        compare(g.facts.sizePill.text, "")
    }

    function test_opensAddresses() {
        const s = openOn("alpha")
        click(s, link(s, "mailto:help@alpha.example"))
        click(s, s.picture.playButton)
        Driver.message("/corvane/_arch", "arm64")
        verify(s.facts.checkCodeButton.visible)
        click(s, s.facts.checkCodeButton)
        compare(Driver.openedUrls, ["mailto:help@alpha.example", "https://video.example/alpha.mp4",
                                         "https://sources.example/alpha"])
    }

    function test_checkCode_data() {
        return [
            {tag: "device record", name: "beta", arch: "amd64", shown: true},
            {tag: "empty sources", name: "beta", arch: "arm64", shown: false},
            {tag: "no record for the device", name: "gamma", arch: "arm64", shown: false},
        ]
    }
    function test_checkCode(data) {
        Driver.message("/corvane/_arch", data.arch)
        const s = openOn(data.name)
        compare(s.facts.checkCodeButton.visible, data.shown)
    }

    function test_superseded() {
        const s = openOn("alpha")
        verify(s.supersededBanner.visible)
        compare(s.supersededStrip.count, 2)
        const names = []
        for (let i = 0; i < 2; ++i)
            names.push(findChild(s.supersededStrip.itemAtIndex(i), "stripCardName").text)
        compare(names, ["beta", "gamma"])
        const b = openOn("beta")
        verify(!b.supersededBanner.visible)
        verify(!b.supersededStrip.visible)
    }

    function test_recommendedHeading() {
        const b = openOn("beta")
        verify(!b.recommendedHeading.visible)
        verify(!b.recommendedStrip.visible)
        const s = openOn("alpha")
        verify(s.recommendedHeading.visible)
        tryCompare(s.recommendedStrip, "count", 2)
    }

    // The first frame shows what is in sight; what lies wholly below it (here
    // the recommended strip and the description) is made once that frame is
    // out. The superseding strip is in sight at both heights.
    function test_madeInSightFirst_data() {
        return [
            {tag: "everything in sight", h: 2000, atOnce: true},
            {tag: "description and strip below the fold", h: 800, atOnce: false},
        ]
    }
    function test_madeInSightFirst(data) {
        const s = openOn("alpha", 1280, data.h)
        compare(s.supersededStrip.count, 2)
        compare(s.recommendedStrip.count, data.atOnce ? 2 : 0)
        compare(findChild(s, "link:mailto:help@alpha.example") !== null, data.atOnce)
        tryCompare(s.recommendedStrip, "count", 2)
        verify(link(s, "mailto:help@alpha.example"))
        compare(findChild(s.recommendedStrip.itemAtIndex(0), "stripCardName").text, "beta")
    }

    // State table: being installed > installed > in the cart > otherwise.
    function test_cartControl_data() {
        return [
            {tag: "being installed and in cart", cart: true, installed: "[]", processing: '["alpha:1.0"]',
             text: "Being installed", colour: Theme.primaryBlueShade, after: true},
            {tag: "installed and in cart", cart: true, installed: '["alpha"]', processing: "[]",
             text: "Already installed", colour: Theme.inactiveGrey, after: true},
            {tag: "in cart", cart: true, installed: "[]", processing: "[]",
             text: "Remove from cart", colour: Theme.primaryPink, after: false},
            {tag: "otherwise", cart: false, installed: "[]", processing: "[]",
             text: "Add to Cart", colour: Theme.primaryBlue, after: true},
        ]
    }
    function test_cartControl(data) {
        const s = openOn("alpha")
        const control = s.facts.cartControl
        if (data.cart)
            Store.cart.addToCart("alpha")
        Driver.message("/corvane/_installed", data.installed)
        Driver.message("/corvane/_processing", data.processing)
        compare(control.text, data.text)
        compare(control.fill, data.colour)
        compare(control.busy, data.text === "Being installed")
        click(s, control)
        compare(Store.cardOf("alpha").inCart, data.after)
    }

    function test_tapFollowsTheStore() {
        const s = openOn("alpha")
        const control = s.facts.cartControl
        compare(control.text, "Add to Cart")
        // Put in the cart from elsewhere: the next tap takes it out again.
        Store.cart.addToCart("alpha")
        compare(control.text, "Remove from cart")
        click(s, control)
        compare(Store.cardOf("alpha").inCart, false)
        compare(control.text, "Add to Cart")
        // Installed while shown: the tap does nothing.
        Driver.message("/corvane/_installed", '["alpha"]')
        click(s, control)
        compare(Store.cardOf("alpha").inCart, false)
    }

    function test_unknownStripCard() {
        const s = openOn("alpha")
        const stack = s.StackView.view
        const ghost = stripCard(s.recommendedStrip, 1)
        compare(findChild(ghost, "stripCardName").text, "ghost")
        const bar = ghost.footBar
        compare(bar.mode, "unknown")
        compare(bar.label, "Add to Cart")
        compare(bar.color, Theme.inactiveGrey)
        const before = Store.cart.count
        click(s, bar)
        compare(Store.cart.count, before)
        click(s, ghost, ghost.width / 2, 40)
        compare(stack.depth, 2)
    }

    function test_stripFootBar() {
        const s = openOn("alpha")
        const beta = stripCard(s.recommendedStrip, 0)
        compare(beta.footBar.label, "Add to Cart")
        click(s, beta.footBar)
        compare(Store.cardOf("beta").inCart, true)
        compare(beta.footBar.label, "Remove from cart")
        compare(beta.footBar.color, Theme.primaryPink)
        Driver.message("/corvane/_processing", '["beta:1.0"]')
        compare(beta.footBar.label, "Being installed")
        click(s, beta.footBar)
        compare(Store.cardOf("beta").inCart, true)
        compare(s.StackView.view.depth, 2) // the bar never opens the card
    }

    function test_stackedScreensKeepTheirEntries() {
        const first = openOn("alpha")
        const stack = first.StackView.view
        click(first, stripCard(first.recommendedStrip, 0), 100, 40)
        tryCompare(stack, "depth", 3)
        const second = stack.currentItem
        compare(second.entryName, "beta")
        compare(Store.selectedContainerName, "beta")
        compare(first.entryName, "alpha")
        tryCompare(stack, "busy", false)
        click(second, second.facts.cartControl)
        compare(Store.cardOf("beta").inCart, true)

        click(second, second.facts.goBackButton)
        tryCompare(stack, "depth", 2)
        tryCompare(stack, "busy", false)
        compare(stack.currentItem, first)
        compare(findChild(first, "entryName").text, "alpha")
        compare(first.facts.cartControl.text, "Add to Cart")
        click(first, first.facts.cartControl)
        compare(Store.cardOf("alpha").inCart, true)
        compare(Store.cardOf("beta").inCart, true)
        compare(first.facts.cartControl.text, "Remove from cart")
    }

    function test_escapeGoesBack() {
        const first = openOn("alpha")
        const stack = first.StackView.view
        first.openDetail("gamma")
        tryCompare(stack, "busy", false)
        compare(stack.depth, 3)
        stack.currentItem.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 2)
        tryCompare(stack, "busy", false)
        keyClick(Qt.Key_Escape)
        tryCompare(stack, "depth", 1)
    }

    function test_backKeyGoesBack() {
        const first = openOn("alpha")
        const stack = first.StackView.view
        first.forceActiveFocus()
        keyClick(Qt.Key_Back)
        tryCompare(stack, "depth", 1)
    }

    function test_tabOrder() {
        const s = openOn("alpha")
        const f = s.facts
        f.cartControl.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(f.checkCodeButton.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(f.goBackButton.activeFocus)
        // Enter acts on the focused button.
        f.cartControl.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(Store.cardOf("alpha").inCart, true)
        keyClick(Qt.Key_Space)
        compare(Store.cardOf("alpha").inCart, false)
    }

    function test_unknownName() {
        const s = openOn("nobody")
        verify(!s.known)
        verify(s.missingNotice.visible)
        verify(!s.topBlock.visible)
        compare(s.missingNotice.children[0].text, "This container is no longer in the catalogue.")
        const stack = s.StackView.view
        mouseClick(s.missingNotice.children[1])
        tryCompare(stack, "depth", 1)
    }
}
