import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// A filter field of the search bar: a single choice, or several names
// confirmed with "Apply". While it shows a choice, a clear icon replaces the
// arrow. Every confirmed change is reported, also the empty one.
FocusScope {
    id: field

    property string hint: ""
    property var options: []
    property bool multi: false
    // The names shown in the field, in option order; empty when nothing is chosen.
    property var selection: []
    readonly property string shownText: selection.join(",")
    readonly property alias popupOpen: popup.opened

    // multi: the list of checked names; single: the chosen text, or null.
    signal reported(var choice)

    function open() {
        if (popup.opened)
            return
        pending = selection.slice()
        popup.open()
    }
    function apply() {
        selection = options.filter(o => pending.indexOf(o) >= 0)
        popup.close()
        reported(selection.slice())
    }
    function choose(option) {
        selection = [option]
        popup.close()
        reported(option)
    }
    function clear() {
        selection = []
        reported(multi ? [] : null)
    }
    // "Clear All": only a field that held a choice empties itself and reports.
    function clearSelection() {
        if (selection.length > 0)
            clear()
    }

    property var pending: []
    function togglePending(option) {
        const at = pending.indexOf(option)
        const next = pending.slice()
        if (at >= 0)
            next.splice(at, 1)
        else
            next.push(option)
        pending = next
    }

    implicitHeight: 36
    activeFocusOnTab: true

    Accessible.role: Accessible.ComboBox
    Accessible.name: hint
    Accessible.description: shownText
    Accessible.onPressAction: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()
    Keys.onDeletePressed: clear()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            open()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.primaryWhite
        border.width: field.activeFocus || popup.opened ? 2 : 1
        border.color: field.activeFocus || popup.opened ? Theme.primaryPink : Theme.secondaryLight

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                field.forceActiveFocus()
                popup.opened ? popup.close() : field.open()
            }
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingXl
            anchors.right: trailing.left
            anchors.rightMargin: Theme.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            text: field.shownText !== "" ? field.shownText : field.hint
            textFormat: Text.PlainText
            color: field.shownText !== "" ? Theme.tertiaryBlack : Theme.secondaryDark
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28

            MaterialIcon {
                anchors.centerIn: parent
                visible: field.shownText === ""
                name: "arrow_drop_down"
                size: Theme.glyphL
                color: Theme.secondaryDark
            }
            AbstractButton {
                id: clearButton
                objectName: "clearButton"
                anchors.fill: parent
                visible: field.shownText !== ""
                hoverEnabled: true
                contentItem: MaterialIcon {
                    name: "clear"
                    size: Theme.glyphXs
                    color: Theme.secondaryDark
                }
                background: Rectangle {
                    radius: width / 2
                    color: Theme.secondaryLight
                    opacity: clearButton.hovered ? 0.6 : 0
                }
                Accessible.role: Accessible.Button
                Accessible.name: "Clear " + field.hint
                Accessible.onPressAction: field.clear()
                onClicked: field.clear()
            }
        }
    }

    Popup {
        id: popup
        y: field.height + 4
        width: Math.max(field.width, 220)
        padding: 0
        topPadding: Theme.spacingXs
        bottomPadding: field.multi ? 0 : Theme.spacingXs
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onOpened: list.forceActiveFocus()
        onClosed: field.forceActiveFocus()

        background: Rectangle {
            radius: 6
            color: Theme.primaryWhite
            border.color: Theme.secondaryLight
        }

        contentItem: ColumnLayout {
            spacing: 0

            ListView {
                id: list
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 240)
                clip: true
                model: field.options
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: field.hint
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }

                delegate: field.multi ? checkDelegate : choiceDelegate
                Keys.onSpacePressed: list.pressCurrent()
                Keys.onReturnPressed: field.multi ? field.apply() : list.pressCurrent()
                Keys.onEnterPressed: field.multi ? field.apply() : list.pressCurrent()
                function pressCurrent() {
                    if (currentIndex < 0)
                        return
                    const option = String(field.options[currentIndex])
                    field.multi ? field.togglePending(option) : field.choose(option)
                }
            }

            Rectangle {
                visible: field.multi
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.secondaryLight
            }
            Button {
                id: applyButton
                objectName: "applyButton"
                visible: field.multi
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: Theme.spacingM
                text: "Apply"
                flat: true
                Material.foreground: Theme.primaryPink
                Accessible.name: text
                Accessible.onPressAction: field.apply()
                onClicked: field.apply()
            }
        }
    }

    Component {
        id: checkDelegate
        CheckDelegate {
            id: check
            required property var modelData
            required property int index
            width: ListView.view.width
            height: 40
            text: String(modelData)
            checkable: false
            checked: field.pending.indexOf(String(modelData)) >= 0
            highlighted: ListView.isCurrentItem && ListView.view.activeFocus
            font.pixelSize: Theme.fontBody
            // Option names come from the catalogue: plain text, no mnemonic.
            contentItem: Text {
                leftPadding: check.mirrored ? check.indicator.width + check.spacing : 0
                rightPadding: check.mirrored ? 0 : check.indicator.width + check.spacing
                text: check.text
                textFormat: Text.PlainText
                font: check.font
                color: check.enabled ? check.Material.foreground : check.Material.hintTextColor
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            Accessible.name: text
            Accessible.onPressAction: field.togglePending(text)
            // The check mark follows `pending`, not the delegate's own toggle.
            onClicked: field.togglePending(text)
        }
    }
    Component {
        id: choiceDelegate
        ItemDelegate {
            id: choice
            required property var modelData
            required property int index
            width: ListView.view.width
            height: 40
            text: String(modelData)
            highlighted: ListView.isCurrentItem && ListView.view.activeFocus
            font.pixelSize: Theme.fontBody
            contentItem: Text {
                text: choice.text
                textFormat: Text.PlainText
                font: choice.font
                color: choice.enabled ? choice.Material.foreground : choice.Material.hintTextColor
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            Accessible.name: text
            Accessible.onPressAction: field.choose(text)
            onClicked: field.choose(text)
        }
    }
}
