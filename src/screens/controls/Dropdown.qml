import QtQuick
import QtQuick.Controls.Material
import Corvane

// A small single-choice selector: a rounded button showing the current value
// (or the hint) and a list to choose from. Choosing makes the item the current
// value, then reports it through `chosen`. The root draws the box itself: a
// screen may carry many drop-downs (a cart row each), each an item less to make.
Rectangle {
    id: control

    property string hint: ""
    property var values: []
    property bool reverseOrder: false
    // The value to show; a new value from the container replaces the current one.
    property var selectedValue: null
    property color colorBackground: Theme.primaryWhite
    property color colorDropdown: Theme.primaryWhite
    property color colorText: Theme.tertiaryBlack

    readonly property var shownValues: reverseOrder ? values.slice().reverse() : values
    readonly property bool popupOpen: popup !== null && popup.opened
    property var currentValue: selectedValue
    // Made when first opened: a screen may show many drop-downs and open few.
    property Popup popup: null

    signal chosen(string value)

    function choose(value) {
        currentValue = value
        if (popup)
            popup.close()
        chosen(value)
    }
    function open() {
        if (!popup)
            popup = popupComponent.createObject(control)
        if (!popup.opened)
            popup.open()
    }

    onSelectedValueChanged: currentValue = selectedValue

    width: 135
    implicitHeight: 30
    height: 30
    activeFocusOnTab: true

    Accessible.role: Accessible.ComboBox
    Accessible.name: hint
    Accessible.description: currentValue !== null && currentValue !== undefined ? String(currentValue) : ""
    Accessible.onPressAction: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            open()
            event.accepted = true
        }
    }

    radius: 6
    color: colorBackground
    border.width: activeFocus ? 2 : 0
    border.color: Theme.primaryPink

    Text {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingL
        anchors.right: arrow.left
        anchors.rightMargin: Theme.spacingXxs
        anchors.verticalCenter: parent.verticalCenter
        text: control.currentValue !== null && control.currentValue !== undefined
              ? String(control.currentValue) : control.hint
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontCaption
        color: control.colorText
        opacity: control.currentValue !== null && control.currentValue !== undefined ? 1 : 0.7
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    MaterialIcon {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingXs
        anchors.verticalCenter: parent.verticalCenter
        name: "keyboard_arrow_down"
        size: Theme.glyphS
        color: control.colorText
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            control.forceActiveFocus()
            control.popupOpen ? control.popup.close() : control.open()
        }
    }

    Component {
        id: popupComponent
        Popup {
            objectName: "dropdownPopup"
            parent: control
            y: control.height + 2
            width: Math.min(250, Math.max(control.width, 120))
            height: Math.min(150, list.contentHeight + topPadding + bottomPadding)
            padding: 0
            topPadding: Theme.spacingXs
            bottomPadding: Theme.spacingXs
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onOpened: list.forceActiveFocus()
            onClosed: control.forceActiveFocus()

            background: Rectangle {
                radius: 6
                color: control.colorDropdown
                border.color: Qt.darker(control.colorDropdown, 1.15)
            }

            contentItem: ListView {
                id: list
                objectName: "dropdownList"
                clip: true
                model: control.shownValues
                keyNavigationEnabled: true
                currentIndex: Math.max(0, control.shownValues.indexOf(control.currentValue))
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: control.hint

                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    contentItem: Rectangle {
                        implicitWidth: 4
                        radius: 2
                        color: Theme.primaryWhite
                        border.color: Theme.secondaryLight
                        border.width: 1
                    }
                }

                delegate: ItemDelegate {
                    id: item
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 30
                    padding: 0
                    leftPadding: Theme.spacingL
                    rightPadding: Theme.spacingL
                    highlighted: ListView.isCurrentItem && list.activeFocus
                    contentItem: Text {
                        text: String(item.modelData)
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontBody
                        font.weight: item.modelData === control.currentValue ? Font.DemiBold : Font.Normal
                        color: control.colorText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    Accessible.name: String(modelData)
                    Accessible.onPressAction: control.choose(String(modelData))
                    onClicked: control.choose(String(modelData))
                }
                Keys.onReturnPressed: if (currentIndex >= 0) control.choose(String(model[currentIndex]))
                Keys.onEnterPressed: if (currentIndex >= 0) control.choose(String(model[currentIndex]))
                Keys.onSpacePressed: if (currentIndex >= 0) control.choose(String(model[currentIndex]))
            }
        }
    }
}
