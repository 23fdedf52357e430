import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// A dialog without a title bar: the picture, the title, an optional subtitle, the message and a row
// of an outlined close button and, when an action is given, a filled button that runs it.
Dialog {
    id: dialog

    property int requestId
    property var options: ({})
    readonly property bool hasAction: typeof options.action === "function"

    objectName: "imageDialog"
    parent: Overlay.overlay
    modal: true
    Overlay.modal: Rectangle {
        color: Style.scrim
    }
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    // The content width comes from the window (24 of margin and 24 of padding each side), never from the
    // dialog itself, so the wrapped text does not feed back into the dialog's size.
    contentWidth: Utils.isSmallScreen ? Utils.windowWidth - 96 : 400

    contentItem: ColumnLayout {
        spacing: 0
        Image {
            Layout.alignment: Qt.AlignHCenter
            visible: (dialog.options.picture || "") !== ""
            source: dialog.options.picture || ""
            Layout.maximumWidth: dialog.availableWidth
            Layout.maximumHeight: 160
            fillMode: Image.PreserveAspectFit
        }
        Item { implicitHeight: 30 }
        Label {
            Layout.fillWidth: true
            text: dialog.options.title || ""
            font.pixelSize: 25
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { implicitHeight: 10 }
        Label {
            Layout.fillWidth: true
            visible: (dialog.options.subTitle || "") !== ""
            text: dialog.options.subTitle || ""
            color: Style.secondaryText
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { implicitHeight: 10; visible: (dialog.options.subTitle || "") !== "" }
        Label {
            Layout.fillWidth: true
            text: dialog.options.message || ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { implicitHeight: 20 }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 20
            Button {
                objectName: "closeButton"
                text: dialog.options.closeText || Tr.t("okay", Tr.revision)
                flat: true
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: "transparent"
                    border.width: 1
                    border.color: dialog.Material.dividerColor
                }
                onClicked: dialog.close()
            }
            Button {
                objectName: "actionButton"
                visible: dialog.hasAction
                text: dialog.options.actionText || ""
                highlighted: true
                onClicked: dialog.options.action()
            }
        }
    }
}
