import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// Logo, install bar, cart and help.
LogoToolBar {
    id: header

    readonly property alias cartButton: cartButton
    readonly property alias helpButton: helpButton
    readonly property alias installBar: installBar
    // Entries of the whole catalogue whose inCart is set, 0 included.
    readonly property int badgeCount: Store.cart.count

    // Short windows (the device's 800 × 480 screen) get a slimmer header.
    property bool dense: false

    signal cartRequested()
    signal helpRequested()

    height: dense ? 64 : 112
    logoWidth: dense ? 120 : 200
    logoHeight: dense ? 60 : 100

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        InstallBar {
            id: installBar
            objectName: "installBar"
            anchors.centerIn: parent
            width: implicitWidth
            height: implicitHeight
        }
    }

    RoundButton {
        id: cartButton
        objectName: "cartButton"
        flat: true
        implicitWidth: 56
        implicitHeight: 56
        Layout.alignment: Qt.AlignVCenter
        contentItem: MaterialIcon {
            name: "shopping_cart"
            size: Theme.glyphXl
            color: Theme.primaryBlue
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Current shopping cart"
        ToolTip.delay: 400
        Accessible.name: ToolTip.text
        Accessible.description: header.badgeCount + " in cart"
        Accessible.onPressAction: header.cartRequested()
        Keys.onReturnPressed: header.cartRequested()
        Keys.onEnterPressed: header.cartRequested()
        onClicked: header.cartRequested()

        // Under the badge, which stays readable over it.
        FocusRing {
            shown: cartButton.visualFocus
            radius: width / 2
        }
        Rectangle {
            id: badge
            objectName: "cartBadge"
            readonly property string text: String(header.badgeCount)
            x: parent.width - width - 4
            y: 4
            width: Math.max(20, badgeLabel.implicitWidth + 10)
            height: 20
            radius: 10
            color: Theme.primaryBlue
            border.color: Theme.primaryWhite
            border.width: 2

            Label {
                id: badgeLabel
                anchors.centerIn: parent
                text: badge.text
                color: Theme.primaryWhite
                font.pixelSize: Theme.fontBadge
                font.bold: true
            }
        }
    }

    RoundButton {
        id: helpButton
        objectName: "helpButton"
        flat: true
        implicitWidth: 56
        implicitHeight: 56
        Layout.leftMargin: Theme.spacingXs
        Layout.alignment: Qt.AlignVCenter
        contentItem: MaterialIcon {
            name: "help_center"
            size: Theme.glyphXl
            color: Theme.primaryBlue
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Corvane documentation and help center"
        ToolTip.delay: 400
        Accessible.name: ToolTip.text
        Accessible.onPressAction: header.helpRequested()
        Keys.onReturnPressed: header.helpRequested()
        Keys.onEnterPressed: header.helpRequested()
        onClicked: header.helpRequested()

        FocusRing {
            shown: helpButton.visualFocus
            radius: width / 2
        }
    }
}
