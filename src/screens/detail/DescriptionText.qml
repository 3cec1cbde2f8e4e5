import QtQuick
import Corvane

// The long description as plain text, with the addresses our own detector found
// drawn as links. Paragraphs without links stay one wrapped text; the others
// flow word by word.
Rectangle {
    id: box

    // Paragraphs as the store gives them: {text, tokens: [{text, link, gap}]}.
    property var paragraphs: []

    signal linkActivated(string link)

    color: Theme.secondaryDark
    radius: 4
    implicitHeight: column.implicitHeight + 32

    FontMetrics {
        id: metrics
        font.pixelSize: Theme.fontReading
    }

    Column {
        id: column
        x: 16
        y: 16
        width: box.width - 32
        spacing: Theme.spacingS

        Repeater {
            model: box.paragraphs
            delegate: Loader {
                id: para
                required property var modelData
                width: column.width
                sourceComponent: para.modelData.tokens.length === 0 ? plainParagraph : linkedParagraph

                Component {
                    id: plainParagraph
                    Text {
                        width: column.width
                        text: para.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.primaryWhite
                        font.pixelSize: Theme.fontReading
                        lineHeight: 1.15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Component {
                    id: linkedParagraph
                    Flow {
                        width: column.width
                        Accessible.role: Accessible.Paragraph
                        Accessible.name: para.modelData.text
                        Repeater {
                            model: para.modelData.tokens
                            delegate: DescriptionToken {
                                maxWidth: column.width
                                gapWidth: metrics.advanceWidth(" ")
                                onActivated: link => box.linkActivated(link)
                            }
                        }
                    }
                }
            }
        }
    }
}
