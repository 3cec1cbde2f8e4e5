import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane

// Where the catalogue on screen comes from, when it is not a fresh download
// (a saved copy or the shipped one), with a way to download it again.
Item {
    id: line

    property bool dense: false
    readonly property string notice: Store.catalogue.originNotice

    visible: notice !== ""
    implicitHeight: row.implicitHeight

    TextMetrics {
        id: metrics
        font: label.font
        text: line.notice
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.spacingXl
        anchors.rightMargin: Theme.spacingXl
        spacing: Theme.spacingM

        // The text as wide as it is, wrapped only when the window is too narrow;
        // Retry right after it.
        Label {
            id: label
            objectName: "catalogueOriginText"
            Layout.preferredWidth: Math.min(Math.ceil(metrics.advanceWidth) + 1,
                                            row.width - retry.implicitWidth - row.spacing)
            text: line.notice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.secondaryDark
            font.pixelSize: Theme.fontCaption
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Button {
            id: retry
            objectName: "catalogueRetry"
            text: "Retry"
            flat: true
            enabled: !Store.catalogue.retrying
            topInset: 0
            bottomInset: 0
            implicitHeight: line.dense ? 26 : 30
            leftPadding: Theme.spacingL
            rightPadding: Theme.spacingL
            topPadding: 0
            bottomPadding: 0
            font.pixelSize: Theme.fontCaption
            font.capitalization: Font.MixedCase // as written, as its accessible name
            Material.foreground: Theme.primaryBlue
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: Store.catalogue.retry()
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
