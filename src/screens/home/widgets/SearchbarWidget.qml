import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Corvane

// The filter strip under the status line: "Clear All", the name search and the
// licence and availability filters. Each control writes its store field and
// runs the chain. One row from 1020 px of window width, a column below.
Rectangle {
    id: bar

    property real windowWidth: Window.width
    readonly property bool wide: windowWidth >= 1020

    // The bar's own choices; the store keeps the filter fields.
    readonly property alias _freeFilter: search.text
    readonly property alias _cntLicense: licenseSelect.selection
    readonly property alias _cntSingle: availabilitySelect.selection

    readonly property alias searchField: search
    readonly property alias licenseSelector: licenseSelect
    readonly property alias availabilitySelector: availabilitySelect
    readonly property alias clearAllButton: clearAll

    property bool _silent: false
    // Slimmer fields and gaps for short windows.
    property bool dense: false
    readonly property real fieldHeight: dense ? 30 : 36

    function onLicenseReported(names) {
        Store.catalogue.displayedContainers.licenseFilter = names
        Store.catalogue.displayedContainers.applyFilters()
    }
    function onAvailabilityReported(option) {
        Store.catalogue.displayedContainers.publicFilter = option === "Public"
        Store.catalogue.displayedContainers.applyFilters()
    }
    function clearAllFilters() {
        Store.catalogue.displayedContainers.clearAllFilters()
        licenseSelect.clearSelection()
        availabilitySelect.clearSelection()
        // Emptying the field is not a text change: nothing runs.
        _silent = true
        search.clear()
        _silent = false
    }

    radius: 10
    color: Theme.secondaryMedium
    implicitHeight: (wide ? row.height : block.y + block.height) + 2 * pad

    readonly property real pad: dense ? 6 : 10
    readonly property real gap: dense ? 6 : 10
    readonly property real selectorWidth: Math.max(200, windowWidth * 0.18)

    Item {
        id: content
        x: bar.pad
        y: bar.pad
        width: bar.width - 2 * bar.pad

        // "Clear All" leads the row and ends the column: it sits in the first
        // or the last of these, so that Tab meets it where it is seen. Both
        // lie on the content's origin, so its place does not change with them.
        Item {
            id: firstSlot
        }

        Button {
            id: clearAll
            objectName: "clearAllButton"
            parent: bar.wide ? firstSlot : lastSlot
            text: "Clear All"
            topInset: 0
            bottomInset: 0
            height: bar.fieldHeight
            x: bar.wide ? 0 : content.width - width
            y: bar.wide ? (row.height - height) / 2 : block.y + availabilitySelect.y
            Material.background: Theme.primaryBlue
            Material.foreground: Theme.primaryWhite
            Material.elevation: 0
            // The style's background, without its layer: at no elevation the
            // layer only costs an offscreen pass and, with the software
            // renderer, a redraw on every frame.
            background: Rectangle {
                // On whole pixels, as the layer drew it: no half-blended edges.
                x: Math.round(clearAll.x) - clearAll.x
                width: Math.ceil(clearAll.width)
                height: Math.ceil(clearAll.height)
                implicitWidth: 64
                implicitHeight: clearAll.Material.buttonHeight
                radius: 2
                color: clearAll.enabled ? clearAll.Material.buttonColor
                                        : clearAll.Material.buttonDisabledColor

                Ripple {
                    clipRadius: 2
                    width: parent.width
                    height: parent.height
                    pressed: clearAll.pressed
                    anchor: clearAll
                    active: enabled && (clearAll.down || clearAll.visualFocus || clearAll.hovered)
                    color: clearAll.Material.rippleColor
                }
                FocusRing {
                    shown: clearAll.visualFocus
                    radius: 2
                }
            }
            Accessible.name: text
            Accessible.onPressAction: bar.clearAllFilters()
            Keys.onReturnPressed: bar.clearAllFilters()
            Keys.onEnterPressed: bar.clearAllFilters()
            onClicked: bar.clearAllFilters()
        }

        // Row geometry of the wide layout; the selectors wrap inside their block.
        Item {
            id: row
            width: content.width
            height: Math.max(bar.fieldHeight, block.height)
            visible: false
        }

        TextField {
            id: search
            objectName: "searchField"
            x: bar.wide ? clearAll.width + bar.gap : 0
            y: bar.wide ? (row.height - height) / 2 : 0
            width: bar.wide ? 250 : content.width
            height: 30
            topPadding: 0
            bottomPadding: 0
            leftPadding: Theme.spacingXl
            rightPadding: 34
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: "Search by name"
            placeholderTextColor: Theme.secondaryDark
            color: Theme.tertiaryBlack
            font.pixelSize: Theme.fontBody
            selectByMouse: true
            cursorDelegate: Item {}
            background: Rectangle {
                radius: 15
                color: Theme.primaryWhite
                border.width: search.activeFocus ? 2 : 0
                border.color: Theme.primaryPink
            }
            Accessible.name: placeholderText
            Accessible.onPressAction: forceActiveFocus()
            onTextChanged: {
                if (bar._silent)
                    return
                Store.catalogue.displayedContainers.nameFilter = text
                Store.catalogue.displayedContainers.applyFilters()
            }

            MaterialIcon {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingL
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: Theme.glyphS
                color: Theme.secondaryDark
            }
        }

        // Holds the two selectors: 60 % of the window in the row, else the full width.
        Item {
            id: block
            x: bar.wide ? search.x + search.width + bar.gap : 0
            y: bar.wide ? 0 : search.height + bar.gap
            width: bar.wide ? Math.min(bar.windowWidth * 0.6, content.width - x) : content.width
            readonly property bool wraps: bar.wide && 2 * bar.selectorWidth + bar.gap > width
            height: bar.wide && !wraps ? bar.fieldHeight : 2 * bar.fieldHeight + bar.gap

            LicenseMultiSelect {
                id: licenseSelect
                objectName: "licenseSelector"
                hint: "Filter by license"
                multi: true
                options: Store.catalogue.displayedContainers.licenses
                x: 0
                y: 0
                width: bar.wide ? Math.min(bar.selectorWidth, block.width) : block.width
                height: bar.fieldHeight
                onReported: choice => bar.onLicenseReported(choice)
            }
            LicenseMultiSelect {
                id: availabilitySelect
                objectName: "availabilitySelector"
                hint: "Filter by availability"
                options: ["Private", "Public"]
                x: bar.wide && !block.wraps ? licenseSelect.width + bar.gap : 0
                y: bar.wide && !block.wraps ? 0 : bar.fieldHeight + bar.gap
                width: bar.wide ? Math.min(bar.selectorWidth, block.width)
                                : content.width - clearAll.width - bar.gap
                height: bar.fieldHeight
                onReported: choice => bar.onAvailabilityReported(choice)
            }
        }

        Item {
            id: lastSlot
        }
    }
}
