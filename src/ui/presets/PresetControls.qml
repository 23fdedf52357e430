import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The presets section of the side menu: the saved styles (a click applies one; its menu renames, exports
// or deletes it), "Save current as…" with an inline name field, importing a preset file, and the preset
// applied after every import and capture.
Column {
    id: panel

    readonly property bool ready: EditorController.isReady
    // The preset whose name is being edited ("" while saving a new one), and whether the field shows.
    property string renaming: ""
    property bool naming: false

    objectName: "presetControls"
    width: parent ? parent.width : implicitWidth
    spacing: 4

    function startNaming(name) {
        renaming = name
        nameField.text = name
        naming = true
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    // A preset's file is gone once deleted, so the menu's Delete asks first.
    function confirmDelete(name) {
        deleteDialog.name = name
        deleteDialog.open()
    }

    function finishNaming() {
        const name = nameField.text.trim()
        if (name.length === 0)
            return
        const done = renaming.length > 0 ? PresetsController.rename(renaming, name)
                                         : PresetsController.saveCurrent(name)
        if (done)
            naming = false
    }

    Dialog {
        id: deleteDialog
        objectName: "deletePresetDialog"
        property string name
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        // From the window, never from what the dialog holds, so neither the wrapped text nor the title feeds
        // back into the dialog's size.
        implicitWidth: Math.min(448, Utils.windowWidth - 48)
        title: Tr.t("delete_preset_title", Tr.revision)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        Label {
            objectName: "deletePresetText"
            width: deleteDialog.availableWidth
            text: Tr.tw("delete_preset_text", {"name": deleteDialog.name}, Tr.revision)
            wrapMode: Text.Wrap
        }
        // A plain row: the style's button box sizes its buttons from the dialog's width, which is sized
        // from the buttons.
        footer: Item {
            implicitHeight: 52
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Button {
                    objectName: "deletePresetCancel"
                    text: Tr.t("cancel", Tr.revision)
                    flat: true
                    onClicked: deleteDialog.reject()
                }
                Button {
                    objectName: "deletePresetConfirm"
                    text: Tr.t("delete", Tr.revision)
                    flat: true
                    Material.foreground: Style.error
                    onClicked: deleteDialog.accept()
                }
            }
        }
        onAccepted: PresetsController.remove(name)
    }

    Label {
        visible: PresetsController.names.length === 0
        text: Tr.t("no_presets", Tr.revision)
        opacity: 0.6
        font.pixelSize: 13
    }

    Repeater {
        model: PresetsController.names
        delegate: ItemDelegate {
            id: row
            required property string modelData
            objectName: "preset:" + modelData
            width: panel.width
            height: 36
            leftPadding: 4
            rightPadding: 0
            enabled: panel.ready
            opacity: enabled ? 1 : 0.5
            contentItem: Item {
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 36
                    text: row.modelData
                    elide: Text.ElideRight
                    font.bold: PresetsController.importPreset === row.modelData
                }
                ToolButton {
                    objectName: "presetMenu:" + row.modelData
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    padding: 0
                    contentItem: Icon { name: "more_vert"; size: 18 }
                    onClicked: rowMenu.open()
                    Menu {
                        id: rowMenu
                        MenuItem {
                            text: Tr.t("rename", Tr.revision)
                            onTriggered: panel.startNaming(row.modelData)
                        }
                        MenuItem {
                            text: Tr.t("export_preset", Tr.revision)
                            onTriggered: PresetsController.exportFile(row.modelData)
                        }
                        MenuItem {
                            text: Tr.t("delete", Tr.revision)
                            onTriggered: panel.confirmDelete(row.modelData)
                        }
                    }
                }
            }
            onClicked: PresetsController.apply(modelData)
        }
    }

    // The name of a new preset, or the new name of one being renamed; Enter saves, Escape gives up.
    TextField {
        id: nameField
        objectName: "presetNameField"
        visible: panel.naming
        width: panel.width
        placeholderText: Tr.t("preset_name", Tr.revision)
        maximumLength: 200
        selectByMouse: true
        onAccepted: panel.finishNaming()
        Keys.onEscapePressed: panel.naming = false
    }

    Flow {
        width: panel.width
        spacing: 6
        Button {
            objectName: "savePresetButton"
            text: panel.naming ? Tr.t("save", Tr.revision) : Tr.t("save_preset", Tr.revision)
            flat: true
            enabled: panel.ready
            onClicked: panel.naming ? panel.finishNaming() : panel.startNaming("")
        }
        Button {
            objectName: "importPresetButton"
            text: Tr.t("import_preset", Tr.revision)
            flat: true
            onClicked: PresetsController.importFile()
        }
    }

    Label {
        text: Tr.t("apply_to_every_import", Tr.revision)
        font.pixelSize: 13
    }
    ComboBox {
        id: onImport
        objectName: "importPresetChoice"
        width: panel.width
        // "Off" first, then the presets by name.
        model: [Tr.t("off", Tr.revision)].concat(PresetsController.names)
        currentIndex: Math.max(0, PresetsController.names.indexOf(PresetsController.importPreset) + 1)
        onActivated: index => PresetsController.importPreset = index === 0 ? "" : PresetsController.names[index - 1]
    }
}
