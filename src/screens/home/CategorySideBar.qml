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

    ListView {
        id: list
        anchors.fill: parent
        topMargin: Theme.spacingM
        bottomMargin: Theme.spacingM
        clip: true
        model: sideBar.sections
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: "Categories"
        ScrollBar.vertical: ScrollBar {}

        delegate: Column {
            id: section
            required property var modelData
            required property int index
            readonly property bool hasSubsections: modelData.children && modelData.children.length > 0
            readonly property bool open: hasSubsections && sideBar.expanded[modelData.name] === true
            width: ListView.view.width

            MenuEntry {
                width: parent.width
                compact: sideBar.compact
                text: section.modelData.name
                glyph: section.modelData.iconText
                family: section.modelData.iconFamily
                highlighted: section.index === sideBar.highlightedIndex
                expandable: section.hasSubsections
                expanded: section.open
                onActivated: {
                    if (section.hasSubsections)
                        sideBar.toggle(section.modelData.name)
                    sideBar.chooseSection(section.modelData.name)
                }
            }
            Repeater {
                model: section.open ? section.modelData.children : []
                delegate: MenuEntry {
                    required property var modelData
                    width: section.width
                    compact: sideBar.compact
                    indent: true
                    text: modelData.name
                    glyph: modelData.iconText
                    family: modelData.iconFamily
                    onActivated: sideBar.chooseSubsection(section.modelData.name, modelData.name)
                }
            }
        }
    }
}
