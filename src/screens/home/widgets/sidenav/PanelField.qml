import QtQuick
import QtQuick.Controls.Material
import Corvane

// One single-line field of the device panel, without a border; `hidden`
// shows every character as "•". Edits by the user count as activity.
TextField {
    id: field

    property bool hidden: false

    implicitHeight: 36
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Theme.fontBody
    color: Theme.tertiaryBlack
    placeholderTextColor: Theme.primaryWhiteShade
    selectByMouse: true
    echoMode: hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: hidden ? (Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : Qt.ImhNone

    background: Rectangle {
        radius: 4
        color: Theme.primaryWhite
        border.width: field.activeFocus ? 2 : 0
        border.color: Theme.primaryPink
    }

    // The hint names the field; a hidden field says so and never gives its text
    // away (for such a field Qt keeps the name empty: the hint is its description).
    Accessible.name: placeholderText
    Accessible.description: placeholderText
    Accessible.passwordEdit: hidden

    onTextEdited: Store.raiseUserEvent()
}
