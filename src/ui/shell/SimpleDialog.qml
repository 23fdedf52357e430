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
    title: options.title || ""
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Utils.isSmallScreen ? parent.width - 48 : 400 + leftPadding + rightPadding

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

    footer: DialogButtonBox {
        Button {
            objectName: "closeButton"
            flat: true
            text: dialog.options.closeText || Tr.t("okay", Tr.revision)
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
