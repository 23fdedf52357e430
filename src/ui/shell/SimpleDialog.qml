import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A titled dialog with a scrollable message (400 wide, at most 600 high on wide windows) and one button
// that closes it.
Dialog {
    id: dialog

    property int requestId
    property var options: ({})

    objectName: "simpleDialog"
    parent: Overlay.overlay
    modal: true
    Overlay.modal: Rectangle {
        color: Style.scrim
    }
    title: options.title || ""
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    // The content width comes from the window (24 of margin and 24 of padding each side), never from the
    // dialog itself, so the wrapped text does not feed back into the dialog's size.
    contentWidth: Utils.isSmallScreen ? Utils.windowWidth - 96 : 400
    header: DialogHeader {
        text: dialog.title
    }

    contentItem: ScrollView {
        implicitHeight: Math.min(messageLabel.implicitHeight, Utils.isSmallScreen ? dialog.parent.height * 0.6 : 600)
        clip: true
        Label {
            id: messageLabel
            width: dialog.availableWidth
            text: dialog.options.message || ""
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: 52
        Button {
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: dialog.options.closeText || Tr.t("okay", Tr.revision)
            onClicked: dialog.accept()
        }
    }
}
