import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The window's project commands: Ctrl+Shift+S saves the project, and the question asked when the
// window closes while the project has unsaved changes (save, discard or stay).
Item {
    id: commands

    Shortcut {
        objectName: "saveProjectShortcut"
        // Spelled out: desktops without a theme of their own have no "save as" key.
        sequence: "Ctrl+Shift+S"
        enabled: commands.enabled && Actions.saveProject.enabled
        onActivated: Actions.saveProject.trigger()
    }

    Connections {
        target: ProjectController
        function onClosePromptRequested() { prompt.open() }
    }

    Dialog {
        id: prompt
        objectName: "closePrompt"
        parent: Overlay.overlay
        modal: true
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        title: Tr.t("unsaved_changes", Tr.revision)
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        contentWidth: Utils.isSmallScreen ? Utils.windowWidth - 96 : 450
        header: DialogHeader {
            text: prompt.title
        }

        Label {
            width: prompt.availableWidth
            text: Tr.t("unsaved_changes_warning", Tr.revision) + "\n" + ProjectController.name
            wrapMode: Text.Wrap
        }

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
                    onClicked: prompt.close()
                }
                Button {
                    objectName: "discardButton"
                    flat: true
                    text: Tr.t("discard", Tr.revision)
                    onClicked: {
                        prompt.close()
                        ProjectController.closeWithoutSaving()
                    }
                }
                Button {
                    objectName: "saveButton"
                    flat: true
                    text: Tr.t("save", Tr.revision)
                    onClicked: {
                        prompt.close()
                        ProjectController.saveAndClose()
                    }
                }
            }
        }
    }
}
