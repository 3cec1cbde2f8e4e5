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

    // The family Material gives its labels (Roboto where it is installed), for
    // plain Text items that should read like a Label.
    readonly property string labelFamily: labelProbe.font.family
    readonly property Label labelProbe: Label {}

    // Asset paths as image sources.
    function assetUrl(path) { return "file://" + AppConfig.assetRoot + "/" + String(path).replace(/^assets\//, "") }
}
