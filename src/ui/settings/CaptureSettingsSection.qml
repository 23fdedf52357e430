import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The capture section of the settings: every screen for a full-screen capture, windows without the
// desktop behind, and, where the desktop gives applications no global hotkeys, the capture commands to
// bind as the desktop's own shortcuts, with a button that adds them where the desktop has a way for it.
SettingsSection {
    id: section

    property alias controller: capture

    objectName: "captureSection"
    icon: "screenshot_monitor"
    title: Tr.t("capture_settings", Tr.revision)
    subtitle: Tr.t("capture_settings_desc", Tr.revision)

    CaptureSettingsController {
        id: capture
    }

    SettingsSwitch {
        objectName: "allScreensSwitch"
        text: Tr.t("capture_all_screens", Tr.revision)
        subtitle: Tr.t("capture_all_screens_desc", Tr.revision)
        checked: capture.allScreens
        onToggledTo: (on) => {
            capture.allScreens = on
            checked = Qt.binding(() => capture.allScreens)
        }
    }

    SettingsSwitch {
        objectName: "windowTransparentSwitch"
        text: Tr.t("capture_window_transparent", Tr.revision)
        subtitle: Tr.t("capture_window_transparent_desc", Tr.revision)
        checked: capture.windowTransparent
        onToggledTo: (on) => {
            capture.windowTransparent = on
            checked = Qt.binding(() => capture.windowTransparent)
        }
    }

    ColumnLayout {
        objectName: "desktopShortcuts"
        // Only where the application's own hotkeys do not work.
        visible: !AppService.hotkeysWork
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.rightMargin: 12
        spacing: 6

        Label {
            Layout.fillWidth: true
            text: Tr.t("capture_shortcuts_hint", Tr.revision)
            color: Style.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Repeater {
            model: capture.commands
            RowLayout {
                required property var modelData
                objectName: "desktopShortcutRow"
                Layout.fillWidth: true
                spacing: 12
                Label {
                    text: modelData.keys
                    font.family: "monospace"
                    font.pixelSize: 13
                }
                TextField {
                    // Selectable, to copy into the desktop's settings.
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    text: modelData.command
                    // The command's start is what tells it apart.
                    Component.onCompleted: cursorPosition = 0
                    font.family: "monospace"
                    font.pixelSize: 13
                    Accessible.name: modelData.keys
                }
            }
        }
        TextArea {
            objectName: "desktopShortcutConfig"
            visible: capture.configLines.length > 0
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            text: capture.configLines
            font.family: "monospace"
            font.pixelSize: 12
        }
        Button {
            objectName: "addDesktopShortcuts"
            visible: capture.canRegister
            text: Tr.tw("capture_shortcuts_add", {"desktop": capture.desktopName}, Tr.revision)
            onClicked: capture.registerShortcuts()
        }
        Label {
            objectName: "desktopShortcutStatus"
            visible: capture.status.length > 0
            Layout.fillWidth: true
            text: capture.status
            color: capture.failed ? Style.error : Style.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
}
