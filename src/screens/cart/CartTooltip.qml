import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// A box of plain-text lines, optionally followed by name chips, attached to an
// icon or a button. Wraps to the window, so it stays readable at 800 × 480.
ToolTip {
    id: tip

    property var lines: []
    property var chips: []
    // What a screen reader says for the control that carries this box.
    readonly property string spokenText: lines.concat(chips).join("\n")
    readonly property real maxWidth: Math.max(160, Math.min(440, (parent && parent.Window.window ? parent.Window.width : 800) - 2 * margins - 2 * padding))

    delay: 0
    timeout: -1
    margins: Theme.spacingM
    padding: Theme.spacingL
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        color: Theme.secondaryDark
        radius: 4
    }

    // Made while the box shows: a screen carries a box for every entry and opens few.
    contentItem: Loader {
        active: tip.visible
        sourceComponent: Component {
            ColumnLayout {
                spacing: Theme.spacingS
                Repeater {
                    id: lineRepeater
                    model: tip.lines
                    Label {
                        required property string modelData
                        Layout.preferredWidth: Math.min(implicitWidth, tip.maxWidth)
                        Layout.maximumWidth: tip.maxWidth
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.primaryWhite
                        font.pixelSize: Theme.fontCaption
                    }
                }
                Flow {
                    id: chipFlow
                    readonly property real chipsWidth: {
                        let sum = 0
                        for (let i = 0; i < chipRepeater.count; ++i) {
                            const chip = chipRepeater.itemAt(i)
                            sum += (chip ? chip.implicitWidth : 0) + (i > 0 ? spacing : 0)
                        }
                        return sum
                    }
                    visible: tip.chips.length > 0
                    Layout.preferredWidth: Math.min(tip.maxWidth, chipsWidth)
                    spacing: Theme.spacingS
                    Repeater {
                        id: chipRepeater
                        model: tip.chips
                        NameChip { required property string modelData; text: modelData }
                    }
                }
            }
        }
    }
}
