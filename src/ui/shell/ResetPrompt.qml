import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// Asks before the design is reset: cancel, or reset and close.
Dialog {
    id: dialog

    objectName: "resetPrompt"
    parent: Overlay.overlay
    modal: true
    title: Tr.t("reset", Tr.revision)
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Utils.isSmallScreen ? parent.width - 48 : 450 + leftPadding + rightPadding

    Label {
        width: dialog.availableWidth
        text: Tr.t("reset_warning", Tr.revision)
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            flat: true
            text: Tr.t("cancel", Tr.revision)
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "resetButton"
            flat: true
            text: Tr.t("reset", Tr.revision)
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: EditorController.reset()
}
