import QtQuick
import QtQuick.Controls
import QtTest
import Corvane

TestCase {
    id: testCase
    name: "SearchbarWidget"
    when: windowShown
    visible: true
    width: 1300
    height: 600

    Component {
        id: barComponent
        SearchbarWidget { width: 1280; windowWidth: 1280 }
    }

    // What the store did, in order: filter fields written and notifications.
    property var events: []
    Connections {
        target: Store
        function onNotified() { testCase.events.push("notify") }
    }
    Connections {
        target: Store.catalogue.displayedContainers
        function onNameFilterChanged() { testCase.events.push("name=" + Store.catalogue.displayedContainers.nameFilter) }
        function onPublicFilterChanged() { testCase.events.push("public=" + Store.catalogue.displayedContainers.publicFilter) }
        function onLicenseFilterChanged() { testCase.events.push("license=" + Store.catalogue.displayedContainers.licenseFilter.join(",")) }
    }

    function initTestCase() {
        Store.catalogue.getContainers()
        tryCompare(Store.catalogue, "isLoading", false, 5000)
        verify(Store.catalogue.containers.count > 0)
    }
    function init() {
        Store.catalogue.displayedContainers.sectionFilter = ""
        Store.catalogue.displayedContainers.subSectionFilter = ""
        Store.catalogue.displayedContainers.clearAllFilters()
        events = []
    }
    function displayedNames() {
        const names = []
        const m = Store.catalogue.displayedContainers
        for (let i = 0; i < m.count; ++i)
            names.push(m.data(m.index(i, 0), Qt.DisplayRole))
        return names
    }

    function test_layout_data() {
        return [
            { tag: "1019: column", width: 1019, wide: false },
            { tag: "1020: one row", width: 1020, wide: true },
            { tag: "800: column", width: 800, wide: false },
            { tag: "1920: one row", width: 1920, wide: true },
        ]
    }
    function test_layout(data) {
        const bar = createTemporaryObject(barComponent, testCase, { width: data.width - 16, windowWidth: data.width })
        compare(bar.wide, data.wide)
        const search = bar.searchField
        if (data.wide) {
            compare(search.width, 250)
            compare(search.height, 30)
            // Clear All, search, selectors from left to right on one line.
            verify(bar.clearAllButton.x < search.x)
            verify(search.x + search.width <= bar.licenseSelector.mapToItem(search.parent, 0, 0).x)
            compare(bar.licenseSelector.width, Math.max(200, data.width * 0.18))
        } else {
            compare(search.width, bar.width - 2 * bar.pad)
            compare(bar.licenseSelector.width, search.width)
            // Availability and Clear All share the last line.
            const a = bar.availabilitySelector.mapToItem(bar, 0, 0)
            const c = bar.clearAllButton.mapToItem(bar, 0, 0)
            compare(a.y, c.y)
            verify(a.x + bar.availabilitySelector.width <= c.x)
        }
    }

    function test_everyKeyRunsTheChain() {
        const bar = createTemporaryObject(barComponent, testCase)
        // What the chain shows with an empty name (availability still applies).
        Store.catalogue.displayedContainers.applyFilters()
        const unnamed = Store.catalogue.displayedContainers.count
        events = []
        bar.searchField.forceActiveFocus()
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        compare(events, ["name=a", "notify", "name=ab", "notify"])
        events = []
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(events, ["name=a", "notify", "name=", "notify"])
        compare(Store.catalogue.displayedContainers.count, unnamed)
        // No submit action: Return changes nothing.
        events = []
        keyClick(Qt.Key_Return)
        compare(events, [])
    }

    function test_searchIsCaseSensitiveSubstring_data() {
        return [
            { tag: "part of a name", typed: "shell", expected: ["beta-shell"] },
            { tag: "other case", typed: "Shell", expected: [] },
            { tag: "start of a name", typed: "Eps", expected: ["Epsilon Runtime"] },
        ]
    }
    function test_searchIsCaseSensitiveSubstring(data) {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.searchField.forceActiveFocus()
        for (const c of data.typed)
            keyClick(c)
        compare(Store.catalogue.displayedContainers.nameFilter, data.typed)
        compare(displayedNames(), data.expected)
    }

    function test_applyWithNothingChecked() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.licenseSelector.open()
        tryCompare(bar.licenseSelector, "popupOpen", true)
        bar.licenseSelector.apply()
        compare(events, ["notify"]) // licenseFilter already empty: set, then the chain
        compare(Store.catalogue.displayedContainers.licenseFilter, [])
        compare(bar.licenseSelector.shownText, "")
    }

    function test_applyCheckedLicencesInOptionOrder() {
        const bar = createTemporaryObject(barComponent, testCase)
        const sel = bar.licenseSelector
        sel.open()
        tryCompare(sel, "popupOpen", true)
        const options = Store.catalogue.displayedContainers.licenses
        verify(options.length >= 3)
        // Checked last-first; reported in the option order.
        sel.togglePending(options[2])
        sel.togglePending(options[0])
        const apply = findChild(sel, "applyButton")
        mouseClick(apply)
        tryCompare(sel, "popupOpen", false)
        compare(sel.shownText, options[0] + "," + options[2])
        compare(Store.catalogue.displayedContainers.licenseFilter, [options[0], options[2]])
        compare(events[events.length - 1], "notify")
        // The clear icon empties the field and reports an empty choice.
        events = []
        mouseClick(findChild(sel, "clearButton"))
        compare(sel.shownText, "")
        compare(events, ["license=", "notify"])
    }

    function test_availability() {
        const bar = createTemporaryObject(barComponent, testCase)
        const sel = bar.availabilitySelector
        compare(sel.options, ["Private", "Public"])
        sel.choose("Public")
        compare(Store.catalogue.displayedContainers.publicFilter, true)
        compare(sel.shownText, "Public")
        const publicNames = displayedNames()
        verify(publicNames.indexOf("beta-shell") < 0) // a private image
        sel.choose("Private")
        compare(Store.catalogue.displayedContainers.publicFilter, false)
        const privateNames = displayedNames()
        // Clearing reports no choice, which filters like "Private".
        mouseClick(findChild(sel, "clearButton"))
        compare(sel.shownText, "")
        compare(Store.catalogue.displayedContainers.publicFilter, false)
        compare(displayedNames(), privateNames)
        verify(privateNames.indexOf("beta-shell") >= 0)
    }

    function test_clearAllWithoutChoices() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.searchField.forceActiveFocus()
        keyClick(Qt.Key_Z)
        events = []
        mouseClick(bar.clearAllButton)
        // Only the reset ran; emptying the field ran nothing.
        compare(events, ["name=", "notify"])
        compare(bar.searchField.text, "")
        compare(Store.catalogue.displayedContainers.count, Store.catalogue.containers.count)
    }

    function test_clearAllOrderWithChoices() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.licenseSelector.selection = [Store.catalogue.displayedContainers.licenses[0]]
        bar.licenseSelector.reported([Store.catalogue.displayedContainers.licenses[0]])
        bar.availabilitySelector.choose("Public")
        bar.searchField.text = "a"
        events = []
        bar.clearAllFilters()
        compare(events, [
            "public=false", "name=", "license=", "notify",  // clearAllFilters
            "notify",                                        // licence selector reports an empty choice
            "notify",                                        // availability reports none
        ])
        compare(bar.searchField.text, "")
        compare(bar.licenseSelector.shownText, "")
        compare(bar.availabilitySelector.shownText, "")
    }

    function test_clearAllAfterPublicKeepsSectionAndShowsPrivate() {
        const bar = createTemporaryObject(barComponent, testCase)
        Store.catalogue.displayedContainers.sectionFilter = "Graphics"
        bar.availabilitySelector.choose("Public")
        compare(displayedNames(), ["Alpha Browser"])
        bar.clearAllFilters()
        // The chain ran again with availability false: private entries of the section.
        compare(displayedNames(), ["beta-shell"])
    }

    function test_keyboardReachesTheControls() {
        const bar = createTemporaryObject(barComponent, testCase)
        bar.clearAllButton.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(bar.searchField.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(bar.licenseSelector.activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(bar.licenseSelector, "popupOpen", true)
        keyClick(Qt.Key_Escape)
        tryCompare(bar.licenseSelector, "popupOpen", false)
        tryVerify(() => bar.licenseSelector.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(bar.availabilitySelector.activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(bar.availabilitySelector, "popupOpen", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(bar.availabilitySelector.shownText, "Public")
        compare(Store.catalogue.displayedContainers.publicFilter, true)
    }
}
