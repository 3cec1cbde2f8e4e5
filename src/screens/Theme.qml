pragma Singleton
import QtQuick
import QtQuick.Controls.Material
import Corvane

// The palette comes from the launch configuration; screens name colours here only.
QtObject {
    readonly property color primaryBlue: AppConfig.primaryBlue
    readonly property color primaryBlueShade: AppConfig.primaryBlueShade
    readonly property color primaryPink: AppConfig.primaryPink
    readonly property color primaryPinkShade: AppConfig.primaryPinkShade
    readonly property color primaryWhite: AppConfig.primaryWhite
    readonly property color primaryWhiteShade: AppConfig.primaryWhiteShade
    readonly property color secondaryDark: AppConfig.secondaryDark
    readonly property color secondaryMedium: AppConfig.secondaryMedium
    readonly property color secondaryLight: AppConfig.secondaryLight
    readonly property color tertiaryBlue: AppConfig.tertiaryBlue
    readonly property color tertiaryYellow: AppConfig.tertiaryYellow
    readonly property color tertiaryBlack: AppConfig.tertiaryBlack

    // Fixed colours of the installation notices and the licence terms titles.
    readonly property color noticeAmber: "#ebc950"
    readonly property color plainBlack: "#000000"
    // Fixed notice colours outside the palette.
    readonly property color noticeGreen: "#4CAF50"
    readonly property color errorRed: "#F44336"
    // Controls without an action (installed, unknown entries), readable on the palette's greys.
    readonly property color inactiveGrey: "#707070"

    // A card's shadow on the home page's white, and raised under the pointer or
    // focus: the palette's black blended in ahead, so the shadow is drawn opaque.
    // A translucent fill costs the software renderer a blend per pixel, split
    // across threads for every card on each search keystroke.
    readonly property color cardShadow: Qt.tint(primaryWhite, Qt.rgba(tertiaryBlack.r, tertiaryBlack.g, tertiaryBlack.b, 0.14))
    readonly property color cardShadowRaised: Qt.tint(primaryWhite, Qt.rgba(tertiaryBlack.r, tertiaryBlack.g, tertiaryBlack.b, 0.22))

    // Type scale: every text size the screens use, smallest first. Screens
    // name a step here, never a pixel size.
    readonly property int fontBadge: 11 // the count on the cart button
    readonly property int fontChip: 12 // names in chips
    readonly property int fontCaption: 13 // secondary lines, pills, tips, small labels
    readonly property int fontBody: 14 // body text, fields, buttons, strips
    readonly property int fontReading: 15 // descriptions, menu entries, notices
    readonly property int fontTitle: 16 // card and row titles
    readonly property int fontLead: 17 // an entry's summary under its name
    readonly property int fontSubheading: 18 // panel titles, messages, short-window headings
    readonly property int fontHeading: 20 // dialog titles, the detail screen's blocks
    readonly property int fontHeadingLarge: 22 // section headings
    readonly property int fontDisplay: 30 // an entry's name on its detail screen
    readonly property int fontHero: 36 // the empty grid's message
    // Icons drawn as glyphs of an icon font (MaterialIcon's size included).
    readonly property int glyphXxs: 16
    readonly property int glyphXs: 18
    readonly property int glyphS: 20
    readonly property int glyphM: 22
    readonly property int glyphL: 24
    readonly property int glyphXl: 28
    readonly property int glyphStandIn: 32 // the drawn mark when the icon font is missing
    readonly property int glyphXxl: 48

    // Spacing scale: gaps, margins and paddings, smallest first.
    readonly property int spacingXxs: 2
    readonly property int spacingXs: 4
    readonly property int spacingS: 6
    readonly property int spacingM: 8
    readonly property int spacingL: 10
    readonly property int spacingXl: 12
    readonly property int spacingXxl: 16
    readonly property int spacingXxxl: 20
    readonly property int spacingHuge: 24

    // The family Material gives its labels (Roboto where it is installed), for
    // plain Text items that should read like a Label.
    readonly property string labelFamily: labelProbe.font.family
    readonly property Label labelProbe: Label {}

    // Asset paths as image sources.
    function assetUrl(path) { return "file://" + AppConfig.assetRoot + "/" + String(path).replace(/^assets\//, "") }
}
