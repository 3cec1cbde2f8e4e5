import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// The cart: review the entries, pick versions, remove entries, see why an
// entry cannot be installed and what Install would send, then install.
Page {
    id: screen

    objectName: "cartScreen"
    title: "Cart"

    // Window size in logical pixels; the thresholds below compare with it.
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property bool wide: windowWidth >= 650
    readonly property bool detailsInRow: windowWidth > 510
    readonly property bool dense: windowHeight > 0 && windowHeight < 600

    readonly property bool installable: Store.cart.installable
    readonly property var cartMessages: Store.cart.messages
    // Every entry's warning box and the install box end with these: made once for all.
    readonly property var messageLines: cartMessages.map(message => "• " + message)
    readonly property string messageText: messageLines.join("\n")
    readonly property var planLines: Store.cart.planLines
    readonly property bool installEnabled: Store.cart.installEnabled
    readonly property var installTipLines: (Store.device.authenticated ? [] : ["• The device isn't authenticated to install containers."])
                                           .concat(messageLines)
    readonly property alias installButton: installButton
    readonly property alias installTip: installTip
    readonly property alias goBackButton: goBackButton
    readonly property alias planView: planView
    readonly property alias emptyText: emptyText
    readonly property alias cartView: cartView

    // The lines of the warning box of one entry; the messages are the whole cart's.
    function notInstallableLines(isInstalled, isSupported, capabilities) {
        const lines = []
        if (isInstalled)
            lines.push("• This container is already installed on the device.")
        if (!isSupported)
            lines.push("• Some of the capabilities aren't support by the device(Capabilities ["
                       + Store.device.deviceCapabilities.join(", ") + "]) as required by this container(Capabilities ["
                       + capabilities.join(", ") + "]).")
        return lines.length > 0 ? lines.concat(messageLines) : messageLines
    }
    // Those lines as a screen reader says them: most entries have only the
    // cart's messages, joined once for all.
    function spokenLines(lines) {
        return lines === messageLines ? messageText : lines.join("\n")
    }
    // Written into the entry at once; the store is deliberately not notified.
    function pickVersion(row, version) {
        Store.cart.setSelectedVersion(row, version)
    }
    function goBack() {
        StackView.view.pop()
    }
    function install() {
        if (installEnabled)
            Store.cart.onInstall(screen)
    }


    background: Rectangle { color: Theme.primaryWhite }

    header: LogoToolBar {
        height: screen.dense ? 64 : 112
        logoWidth: screen.dense ? 120 : 200
        logoHeight: screen.dense ? 60 : 100
    }

    FocusInView {
        area: screen
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingXxl
        anchors.rightMargin: Theme.spacingXxl
        anchors.topMargin: screen.dense ? Theme.spacingS : Theme.spacingXl
        anchors.bottomMargin: screen.dense ? Theme.spacingS : Theme.spacingXl
        spacing: screen.dense ? Theme.spacingS : Theme.spacingL

        Column {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Text {
                text: "All Containers "
                font.family: Theme.labelFamily
                font.pixelSize: screen.dense ? Theme.fontSubheading : Theme.fontHeadingLarge
                font.weight: Font.Medium
                color: Theme.tertiaryBlack
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.secondaryMedium
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: cartView
                anchors.fill: parent
                // Nothing out of a window: the screen leaves it after Go Back, and its
                // width of 0 would make the narrow grid's cards just before it goes.
                sourceComponent: screen.windowWidth <= 0 ? null : screen.wide ? wideList : narrowGrid
            }

            Text {
                id: emptyText
                anchors.centerIn: parent
                visible: Store.cart.list.count === 0
                text: "Nothing found in cart!"
                font.family: Theme.labelFamily
                font.pixelSize: Theme.fontSubheading
                color: Theme.secondaryDark
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.secondaryMedium
        }

        InstallPlanView {
            id: planView
            objectName: "installPlan"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            visible: lines.length > 0
            lines: screen.planLines
            maximumHeight: screen.dense ? 54 : 110
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXl
            Item { Layout.fillWidth: true }

            Button {
                id: goBackButton
                objectName: "goBackButton"
                text: "Go Back"
                font.capitalization: Font.MixedCase
                flat: true
                Material.foreground: Theme.primaryBlue
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: screen.goBack()
                Keys.onEnterPressed: screen.goBack()
                onClicked: screen.goBack()

                FocusRing {
                    anchors.fill: goBackButton.background
                    radius: 2
                    shown: goBackButton.visualFocus
                }
            }

            // The button keeps its real disabled state; this frame shows the
            // reasons on hover, keyboard focus and tap while it is disabled.
            Item {
                id: installArea
                objectName: "installArea"
                property bool pinned: false
                implicitWidth: installButton.implicitWidth
                implicitHeight: installButton.implicitHeight
                activeFocusOnTab: !installButton.enabled
                Accessible.role: Accessible.StaticText
                Accessible.name: installTip.spokenText
                Accessible.ignored: installButton.enabled

                HoverHandler { id: installHover }
                TapHandler {
                    enabled: !installButton.enabled
                    onTapped: installArea.pinned = !installArea.pinned
                }

                Button {
                    id: installButton
                    objectName: "installButton"
                    anchors.fill: parent
                    text: "Install"
                    enabled: screen.installEnabled
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: screen.install()
                    Keys.onEnterPressed: screen.install()
                    onClicked: screen.install()

                    contentItem: Label {
                        text: installButton.text
                        color: installButton.enabled ? Theme.primaryWhite : Theme.plainBlack
                        font.weight: Font.Medium
                        font.pixelSize: Theme.fontBody
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitWidth: 112
                        implicitHeight: 40
                        radius: 4
                        color: installButton.enabled ? Theme.primaryBlue : Theme.secondaryLight
                        opacity: installButton.down ? 0.8 : 1
                        border.width: installButton.visualFocus || installArea.activeFocus ? 2 : 0
                        border.color: Theme.primaryPink
                    }
                }

                CartTooltip {
                    id: installTip
                    objectName: "installTip"
                    readonly property bool shouldShow: !installButton.enabled && lines.length > 0
                                                       && (installHover.hovered || installArea.activeFocus || installArea.pinned)
                    lines: screen.installTipLines
                    y: -height - 6
                    x: parent.width - width
                    onShouldShowChanged: shouldShow ? open() : close()
                    onClosed: installArea.pinned = false
                }
            }
        }
    }

    Component {
        id: wideList
        ListView {
            id: cartList
            objectName: "cartList"
            clip: true
            spacing: Theme.spacingM
            model: Store.cart.list
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ListTabbing {
                id: rowTabbing
                view: cartList
            }
            delegate: CartRow {
                width: ListView.view.width
                tabbing: rowTabbing
                warningLines: screen.notInstallableLines(isInstalled, isSupported, capabilities)
                warningText: screen.spokenLines(warningLines)
                onVersionChosen: version => screen.pickVersion(index, version)
                onRemoveRequested: Store.cart.removeFromCartByName(name)
            }
        }
    }

    Component {
        id: narrowGrid
        GridView {
            id: grid
            objectName: "cartGrid"
            readonly property int columns: Math.max(1, Math.floor(width / 240))
            clip: true
            cellWidth: Math.floor(width / columns)
            // Short windows get smaller pictures, so a row of cards fits.
            cellHeight: (screen.detailsInRow ? 230 : 300) - (screen.dense ? 60 : 0)
            model: Store.cart.list
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ListTabbing {
                id: cardTabbing
                view: grid
            }
            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property string picture
                required property bool isInstalled
                required property bool isSupported
                required property var versions
                required property var mandatoryDependencies
                required property var capabilities
                readonly property alias card: card
                readonly property alias tabStops: card.tabStops
                width: grid.cellWidth
                height: grid.cellHeight
                CartCard {
                    id: card
                    anchors.fill: parent
                    anchors.margins: Theme.spacingS
                    index: cell.index
                    name: cell.name
                    picture: cell.picture
                    isInstalled: cell.isInstalled
                    isSupported: cell.isSupported
                    versions: cell.versions
                    mandatoryDependencies: cell.mandatoryDependencies
                    capabilities: cell.capabilities
                    detailsInRow: screen.detailsInRow
                    // Again for a device that reports its architecture later.
                    initialVersion: {
                        const offered = Store.cart.versionsOffered(cell.name, Store.device.deviceArchitectures)
                        return offered.length > 0 ? offered[0] : null
                    }
                    warningLines: screen.notInstallableLines(cell.isInstalled, cell.isSupported, cell.capabilities)
                    warningText: screen.spokenLines(warningLines)
                    tabbing: cardTabbing
                    onVersionChosen: version => screen.pickVersion(cell.index, version)
                    onRemoveRequested: Store.cart.removeFromCartByName(cell.name)
                }
            }
        }
    }
}
