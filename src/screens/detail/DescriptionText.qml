import QtQuick
import Corvane

// The long description as plain text, with the addresses our own detector found
// drawn as links. Paragraphs without links stay one wrapped text; the others
// flow word by word, where the words that share a line are drawn as one text
// placed and sized as the single words would be.
Rectangle {
    id: box

    // Paragraphs as the store gives them: {text, tokens: [{text, link, gap}]}.
    property var paragraphs: []
    // Every paragraph is made once this is set; before, only those makeUpTo made.
    property bool allMade: true

    // Makes the paragraphs that start above `room` (from the box's top), in
    // order, and returns where the last one made ends.
    function makeUpTo(room) {
        let bottom = column.y
        for (let i = 0; i < paragraphRepeater.count; ++i) {
            const top = i > 0 ? bottom + column.spacing : bottom
            if (top >= room)
                break
            const paragraph = paragraphRepeater.itemAt(i)
            paragraph.made = true
            bottom = top + paragraph.height
        }
        return bottom
    }

    signal linkActivated(string link)

    // The flow's pieces for one paragraph's tokens on lines `lineWidth` wide:
    // each link, each word wider than a line or outside the joinable scripts,
    // and each stretch of other words that the flow puts on one line, joined
    // by single blanks as the words' gaps are, in reading order. A stretch is
    // as wide as its words would be one by one, so every piece lands where
    // the single words would, and the lines break where they would: a word
    // goes to the next line when it, with the gap after it, no longer fits.
    function piecesOf(tokens, lineWidth) {
        if (lineWidth <= 0)
            return []
        const pieces = []
        let x = 0
        let run = null
        for (const token of tokens) {
            const word = measured(token.text)
            const natural = word.width + (token.gap ? gapWidth : 0)
            const width = Math.min(natural, lineWidth)
            if (x > 0 && x + width > lineWidth) {
                x = 0
                run = null
            }
            x += width
            if (token.link !== "") {
                pieces.push(token)
                run = null
                continue
            }
            if (natural > lineWidth || !word.joinable) {
                pieces.push({ text: token.text, link: "", gap: token.gap, width: width,
                              breaksAnywhere: natural > lineWidth })
                run = null
                continue
            }
            if (run) {
                run.text += " " + token.text
                run.gap = token.gap
                run.width += width
            } else {
                run = { text: token.text, link: "", gap: token.gap, width: width, breaksAnywhere: false }
                pieces.push(run)
            }
            // A word whose last letter reaches past its advance is wider alone
            // than in a line of text: the next word starts a piece of its own.
            if (!word.even)
                run = null
        }
        return pieces
    }

    // Words drawn together draw as they do alone only in scripts written left
    // to right without combining marks or direction controls: Latin, Greek,
    // Cyrillic, common punctuation; any other word stays a text of its own.
    readonly property var joinableText: /^[\u0021-\u007e\u00a1-\u024f\u0370-\u0482\u048a-\u04ff\u2010-\u2027\u2030-\u205e\u20a0-\u20bf]+$/
    // Per word: its width as a text of its own has it (measured on such a
    // text), whether that is its advance in a line, and whether it may be
    // joined at all; kept, as the font never changes.
    property var words: ({})
    function measured(text) {
        let word = words[text]
        if (word === undefined) {
            ruler.text = text
            const width = ruler.implicitWidth
            word = {
                width: width,
                even: width === metrics.advanceWidth(text),
                joinable: joinableText.test(text)
            }
            words[text] = word
        }
        return word
    }
    // Read again once the metrics have their font.
    readonly property real gapWidth: metrics.font.pixelSize > 0 ? metrics.advanceWidth(" ") : 0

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
            id: paragraphRepeater
            // By index: a paragraph stays the script value it is here, not
            // copied over for every delegate, made or not.
            model: box.paragraphs.length
            delegate: Loader {
                id: para
                required property int index
                readonly property var modelData: box.paragraphs[index]
                property bool made: false
                active: made || box.allMade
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
                        id: flow
                        property bool complete: false
                        property var shown: []
                        // Made anew for each width: measuring words is no binding's business.
                        function layOut() {
                            if (!complete || width <= 0)
                                return
                            for (const piece of shown) {
                                piece.visible = false
                                piece.destroy()
                            }
                            shown = box.piecesOf(para.modelData.tokens, width).map(piece => box.make(piece, flow))
                            // In place at once, as pieces made with the flow would be.
                            forceLayout()
                        }
                        width: column.width
                        onWidthChanged: layOut()
                        // The same place may be given another paragraph (a new device address).
                        Connections {
                            target: para
                            function onModelDataChanged() { flow.layOut() }
                        }
                        Component.onCompleted: {
                            complete = true
                            layOut()
                        }
                        Accessible.role: Accessible.Paragraph
                        Accessible.name: para.modelData.text
                    }
                }
            }
        }
    }

    // A link keeps the keyboard, the pointer and its own accessible name; the
    // other pieces are words only.
    function make(piece, parent) {
        if (piece.link === "")
            return wordsPiece.createObject(parent, {
                text: piece.text, gap: piece.gap, gapWidth: gapWidth, width: piece.width,
                breaksAnywhere: piece.breaksAnywhere
            })
        const link = linkPiece.createObject(parent, { modelData: piece, maxWidth: parent.width, gapWidth: gapWidth })
        link.activated.connect(box.linkActivated)
        return link
    }
    Component {
        id: wordsPiece
        DescriptionWords {}
    }
    Component {
        id: linkPiece
        DescriptionToken {}
    }

    // Measures words as a text of their own draws them.
    DescriptionWords {
        id: ruler
        visible: false
    }
}
