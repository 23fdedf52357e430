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
    Overlay.modal: Rectangle {
        color: Style.scrim
    }
    title: Tr.t("reset", Tr.revision)
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    // The content width comes from the window (24 of margin and 24 of padding each side), never from the
    // dialog itself, so the wrapped text does not feed back into the dialog's size.
    contentWidth: Utils.isSmallScreen ? Utils.windowWidth - 96 : 450
    header: DialogHeader {
        text: dialog.title
    }

    Label {
        width: dialog.availableWidth
        text: Tr.t("reset_warning", Tr.revision)
        wrapMode: Text.Wrap
    }

    // A plain row: the button box of the style sizes its buttons from the dialog's width, which is
    // sized from the buttons.
    footer: Item {
        implicitHeight: 52
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Button {
                objectName: "cancelButton"
                flat: true
                text: Tr.t("cancel", Tr.revision)
                onClicked: dialog.reject()
            }
            Button {
                objectName: "resetButton"
                flat: true
                text: Tr.t("reset", Tr.revision)
                onClicked: dialog.accept()
            }
        }
    }

    onAccepted: EditorController.reset()
}
