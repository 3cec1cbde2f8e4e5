import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The section menu at the left of the home screen. Each element of `sections`:
// {name, iconText, iconFamily, children: [{name, iconText, iconFamily}]}, in menu order.
// Expanded sections are remembered by name, so a new list keeps them open.
Pane {
    id: sideBar

    property var sections: []
    property bool compact: false
    // Which sections are open, by name.
    property var expanded: ({})
    // The menu's position marker: set once, never moved by a choice.
    readonly property int highlightedIndex: 0

    // The keyboard's place in the menu: the section the list holds current and,
    // inside it, the head (-1) or a subsection. Only that entry takes Tab; the
    // arrow keys move it, Right and Left open and close a section.
    property int currentSub: -1
    readonly property alias list: list

    function sectionAt(index) {
        return index >= 0 && index < sections.length ? sections[index] : null
    }
    function isOpen(section) {
        return section !== null && section.children && section.children.length > 0
                && expanded[section.name] === true
    }
    // The entry item at (section, sub), brought into being and into view.
    function entryAt(index, sub) {
        list.currentIndex = index
        return entryOf(list.itemAtIndex(index), sub)
    }
    // The view hands its delegate back as a plain item; the delegate knows its entries.
    function entryOf(section, sub) {
        return section ? section.entryAt(sub) : null
    }
    function focusEntry(index, sub) {
        currentSub = sub
        const entry = entryAt(index, sub)
        if (entry)
            entry.forceActiveFocus(Qt.TabFocusReason)
    }
    // One step through the entries as shown, heads and open subsections.
    function step(forward) {
        let index = list.currentIndex
        let sub = currentSub
        const section = sectionAt(index)
        if (forward) {
            if (isOpen(section) && sub + 1 < section.children.length) {
                ++sub
            } else if (index + 1 < sections.length) {
                ++index
                sub = -1
            }
        } else if (sub >= 0) {
            --sub
        } else if (index > 0) {
            --index
            const above = sectionAt(index)
            sub = isOpen(above) ? above.children.length - 1 : -1
        }
        focusEntry(index, sub)
    }
    function openOrEnter() {
        const section = sectionAt(list.currentIndex)
        if (currentSub >= 0 || !section || !section.children || section.children.length === 0)
            return
        if (!isOpen(section))
            toggle(section.name)
        else
            focusEntry(list.currentIndex, 0)
    }
    function closeOrLeave() {
        const section = sectionAt(list.currentIndex)
        if (currentSub >= 0)
            focusEntry(list.currentIndex, -1)
        else if (isOpen(section))
            toggle(section.name)
    }

    // Focus came to an entry by a tap or by Tab: the keyboard goes on from
    // there, and the list stays where it is.
    function keyboardAt(index, sub) {
        currentSub = sub
        if (list.currentIndex === index)
            return
        const y = list.contentY
        list.currentIndex = index
        list.contentY = y
    }
    // A new tree starts the keyboard at its first entry.
    onSectionsChanged: currentSub = -1

    function chooseSection(name) {
        Store.catalogue.displayedContainers.sectionFilter = name
        Store.catalogue.displayedContainers.subSectionFilter = ""
        Store.catalogue.displayedContainers.applyFilters()
    }
    function chooseSubsection(section, name) {
        Store.catalogue.displayedContainers.sectionFilter = section
        Store.catalogue.displayedContainers.subSectionFilter = name
        Store.catalogue.displayedContainers.applyFilters()
    }
    function toggle(name) {
        const next = Object.assign({}, expanded)
        next[name] = !next[name]
        // A closing section hands the keyboard from its subsections to its head.
        const section = sectionAt(list.currentIndex)
        if (!next[name] && section && section.name === name && currentSub >= 0) {
            if (list.activeFocus)
                focusEntry(list.currentIndex, -1)
            else
                currentSub = -1
        }
        expanded = next
    }

    implicitWidth: compact ? 70 : 300
    padding: 0
    Material.background: Theme.primaryWhite
    Material.elevation: 1
    background: ElevatedBackground {
        color: sideBar.Material.backgroundColor
        radius: 2
        elevation: sideBar.Material.elevation
    }

    FocusInView {
        area: sideBar
    }

    ListView {
        id: list
        anchors.fill: parent
        topMargin: Theme.spacingM
        bottomMargin: Theme.spacingM
        clip: true
        model: sideBar.sections
        boundsBehavior: Flickable.StopAtBounds
        // The entries' keys below, not the view's own: its current item is a section.
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: "Categories"
        ScrollBar.vertical: ScrollBar {}

        Keys.onUpPressed: sideBar.step(false)
        Keys.onDownPressed: sideBar.step(true)
        Keys.onRightPressed: sideBar.openOrEnter()
        Keys.onLeftPressed: sideBar.closeOrLeave()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Home)
                sideBar.focusEntry(0, -1)
            else if (event.key === Qt.Key_End)
                sideBar.focusEntry(sideBar.sections.length - 1, -1)
            else
                return
            event.accepted = true
        }

        // A scope per section, so the view's choice of current section never
        // takes the focus from the entry inside it.
        delegate: FocusScope {
            id: section
            required property var modelData
            required property int index
            readonly property bool hasSubsections: modelData.children && modelData.children.length > 0
            readonly property bool open: hasSubsections && sideBar.expanded[modelData.name] === true
            readonly property bool keyboardHere: ListView.isCurrentItem
            width: ListView.view.width
            height: column.height

            function entryAt(sub) {
                return sub < 0 ? head : subEntries.itemAt(sub)
            }

            Column {
                id: column
                width: parent.width

                MenuEntry {
                    id: head
                    width: parent.width
                    compact: sideBar.compact
                    text: section.modelData.name
                    glyph: section.modelData.iconText
                    family: section.modelData.iconFamily
                    highlighted: section.index === sideBar.highlightedIndex
                    expandable: section.hasSubsections
                    expanded: section.open
                    // Kept while it has the focus, which Qt insists on.
                    activeFocusOnTab: (section.keyboardHere && sideBar.currentSub < 0) || activeFocus
                    onActiveFocusChanged: if (activeFocus) sideBar.keyboardAt(section.index, -1)
                    onActivated: {
                        if (section.hasSubsections)
                            sideBar.toggle(section.modelData.name)
                        sideBar.chooseSection(section.modelData.name)
                    }
                }
                Repeater {
                    id: subEntries
                    model: section.open ? section.modelData.children : []
                    delegate: MenuEntry {
                        required property var modelData
                        required property int index
                        width: section.width
                        compact: sideBar.compact
                        indent: true
                        text: modelData.name
                        glyph: modelData.iconText
                        family: modelData.iconFamily
                        activeFocusOnTab: (section.keyboardHere && sideBar.currentSub === index) || activeFocus
                        onActiveFocusChanged: if (activeFocus) sideBar.keyboardAt(section.index, index)
                        onActivated: sideBar.chooseSubsection(section.modelData.name, modelData.name)
                    }
                }
            }
        }
    }
}
