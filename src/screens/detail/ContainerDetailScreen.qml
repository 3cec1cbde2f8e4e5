import QtQuick
import QtQuick.Controls.Material
import Corvane

// One catalogue entry in full. The entry is the one the store named when the
// screen opened and stays this screen's own while others stack on top.
Page {
    id: screen

    // Set once at creation (the binding is dropped in onCompleted).
    property string entryName: Store.selectedContainerName
    Component.onCompleted: {
        entryName = Store.selectedContainerName
        entryView.entryName = entryName
        detail = live
        makeInSight()
    }
    // The name openers and the home screen's tests know the screen's entry by.
    readonly property string containerName: entryName

    // Window size in logical pixels; every threshold below compares with it.
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property bool sideBySide: windowWidth > 1150
    readonly property real boxWidth: windowWidth * (windowWidth > 600 ? 0.8 : 0.9)
    readonly property real boxHeight: windowHeight * (windowHeight >= 600 ? 0.8 : 0.7)
    readonly property real blockWidth: windowWidth * 0.7

    // The entry as read once for this screen (its lists feed the strips, which
    // must not be rebuilt), and again whenever a device field it shows changes
    // (size, sources, the address in the description). Declared last, so its
    // bindings run before those that read it (made last, bound first): the
    // screen is bound to the entry once, not to nothing first.
    readonly property EntryView entry: entryView
    readonly property var live: entry.live
    // The entry as it was at creation: the first `live` (the view starts both
    // alike), kept as it is (the binding is dropped in onCompleted), so that
    // the entry is turned into script values once, not twice.
    property var detail: live
    readonly property bool known: detail.name !== undefined

    readonly property alias contentBox: contentBox
    readonly property alias scroller: scroller
    readonly property alias topBlock: topBlock
    readonly property alias picture: picture
    readonly property alias facts: facts
    readonly property alias supersededBanner: supersededBanner
    readonly property alias supersededStrip: supersededStrip
    readonly property alias description: description
    readonly property alias recommendedHeading: recommendedHeading
    readonly property alias recommendedStrip: recommendedStrip
    readonly property alias missingNotice: missingNoticeLoader.item

    // The first frame shows what is in sight at once; what lies wholly below
    // the fold (later paragraphs, a strip further down) is made once the frame
    // with the picture is out.
    property bool settled: false
    onSettledChanged: {
        description.allMade = true
        supersededStrip.made = true
        recommendedStrip.made = true
    }
    Connections {
        target: screen.settled ? null : screen.Window.window
        function onFrameSwapped() {
            if (screen.picture.loaded)
                settleTimer.start()
        }
    }
    // Not inside the frame: on the next turn of the event loop.
    Timer {
        id: settleTimer
        interval: 0
        onTriggered: screen.settled = true
    }
    // Sizes that positioners work out later count as nothing here, so a part
    // is put off only when it starts below the fold however they turn out.
    function makeInSight() {
        const fold = scroller.contentY + scroller.height
        if (settled || scroller.height <= 0) {
            settled = true
            return
        }
        let top = content.y
        const items = content.children
        for (let i = 0; i < items.length; ++i) {
            const item = items[i]
            if (!item.visible)
                continue
            if (item === description) {
                top += description.makeUpTo(fold - top) + content.spacing
                continue
            }
            if (item === supersededStrip || item === recommendedStrip)
                item.made = top < fold
            top += item.height + content.spacing
        }
    }

    // Addresses leave the launcher only through Links, and never on the device itself.
    function openAddress(address) {
        if (AppConfig.isLocal)
            return
        Links.openExternal(address)
    }
    function goBack() {
        const view = StackView.view
        if (view && view.currentItem === screen && view.depth > 1)
            view.pop()
    }
    function openDetail(name) {
        Store.selectedContainerName = name
        StackView.view.push(Qt.resolvedUrl("ContainerDetailScreen.qml"))
    }

    title: entryName
    background: Rectangle { color: Theme.secondaryDark }

    header: LogoToolBar {
        id: toolBar
        height: screen.windowHeight < 700 ? 56 : 88
        // Raised as far as Material raises a tool bar, unlike the home and cart screens.
        Material.elevation: 4
        logoHeight: toolBar.availableHeight - Theme.spacingM
        logoWidth: logoHeight * 2
    }

    Shortcut {
        sequences: ["Esc", StandardKey.Back, "Back"]
        enabled: screen.StackView.status === StackView.Active
        onActivated: screen.goBack()
    }

    Rectangle {
        id: contentBox
        objectName: "contentBox"
        anchors.centerIn: parent
        width: screen.boxWidth
        height: screen.boxHeight
        color: Theme.secondaryMedium
        radius: 6

        Flickable {
            id: scroller
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: content.height + 2 * content.y
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
                Material.foreground: Theme.primaryWhite
            }

            // Keyboard focus moving through the page scrolls what it reaches into view.
            FocusInView {
                area: contentBox
                margin: 16
            }

            Column {
                id: content
                y: 24
                width: contentBox.width
                spacing: Theme.spacingHuge

                // A name the catalogue no longer lists; made only for one.
                Loader {
                    id: missingNoticeLoader
                    active: !screen.known
                    visible: active
                    anchors.horizontalCenter: parent.horizontalCenter
                    sourceComponent: Column {
                        objectName: "missingNotice"
                        spacing: Theme.spacingXxxl
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, screen.blockWidth)
                            text: "This container is no longer in the catalogue."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.fontHeading
                            color: Theme.primaryWhite
                        }
                        PillButton {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Go Back"
                            onClicked: screen.goBack()
                        }
                    }
                }

                // detail / getDetailItems: picture, gap, facts
                Item {
                    id: topBlock
                    objectName: "topBlock"
                    visible: screen.known
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.blockWidth
                    readonly property real gap: screen.sideBySide ? 32 : 20
                    height: screen.sideBySide ? Math.max(picture.height, facts.implicitHeight)
                                              : picture.height + gap + facts.implicitHeight

                    // Before the picture, so the entry's own buttons come before the
                    // play button in the Tab order; each is placed by x and y.
                    // showNameDesc
                    DetailFacts {
                        id: facts
                        objectName: "detailFacts"
                        x: screen.sideBySide ? picture.width + topBlock.gap : 0
                        y: screen.sideBySide ? 0 : picture.height + topBlock.gap
                        width: topBlock.width - x
                        detail: screen.detail
                        live: screen.live
                        entryName: screen.entryName
                        entry: screen.entry
                        onGoBackRequested: screen.goBack()
                        onOpenRequested: address => screen.openAddress(address)
                    }
                    DetailPicture {
                        id: picture
                        objectName: "detailPicture"
                        // Stacked, the picture leaves room for the facts in a short box.
                        width: screen.sideBySide ? Math.round(topBlock.width * 0.42)
                                                 : Math.min(topBlock.width, 560, screen.boxHeight * 0.55 / 0.625)
                        height: Math.round(width * 0.625)
                        x: screen.sideBySide ? 0 : (topBlock.width - width) / 2
                        source: screen.detail.picture ?? ""
                        video: screen.detail.video ?? ""
                        onPlayRequested: address => screen.openAddress(address)
                    }
                }

                Rectangle {
                    id: supersededBanner
                    objectName: "supersededBanner"
                    visible: screen.known && supersededStrip.names.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.blockWidth
                    height: bannerText.implicitHeight + 20
                    radius: 4
                    color: Theme.tertiaryYellow
                    Text {
                        id: bannerText
                        anchors.centerIn: parent
                        width: parent.width - 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "-- This container has been superseded. Please use one of the following --"
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                        color: Theme.tertiaryBlack
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                ContainerStrip {
                    id: supersededStrip
                    objectName: "supersededStrip"
                    visible: supersededBanner.visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.blockWidth
                    height: visible ? implicitHeight : 0
                    names: screen.known ? screen.detail.supersededBy : []
                    made: false
                    onOpenRequested: name => screen.openDetail(name)
                }

                SectionHeading {
                    visible: screen.known
                    x: (content.width - screen.blockWidth) / 2
                    text: "Description"
                }
                DescriptionText {
                    id: description
                    objectName: "descriptionText"
                    allMade: false
                    visible: screen.known
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.blockWidth
                    paragraphs: screen.live.description ?? []
                    onLinkActivated: link => screen.openAddress(link)
                }

                SectionHeading {
                    id: recommendedHeading
                    objectName: "recommendedHeading"
                    visible: screen.known && recommendedStrip.names.length > 0
                    x: (content.width - screen.blockWidth) / 2
                    text: "Recommended Containers"
                }
                ContainerStrip {
                    id: recommendedStrip
                    objectName: "recommendedStrip"
                    visible: recommendedHeading.visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: screen.blockWidth
                    height: visible ? implicitHeight : 0
                    names: screen.known ? screen.detail.recommended : []
                    made: false
                    onOpenRequested: name => screen.openDetail(name)
                }
            }
        }
    }

    EntryView {
        id: entryView
        store: Store
        // Set once at creation, as the screen's own name.
        entryName: Store.selectedContainerName
    }
}
