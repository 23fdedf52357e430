import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The screen of "/" and "/embedded": the editor between the app bar and the bottom bar, with the side
// menu. Below 800 wide the menu slides in over the page; from 800 it is a side panel whose width
// animates between 0 and 400 over 150 ms, beside a thin divider.
Item {
    id: screen

    readonly property bool wide: !Utils.isSmallScreen
    readonly property alias appBar: appBar
    readonly property alias bottomBar: bottomBar
    readonly property alias sidePanel: sidePanel
    readonly property alias editorArea: editorArea

    objectName: "mainScreen"
    // A window that grows wide shows the menu as its side panel: the slide-in one, whose content is
    // gone then, closes rather than cover the page.
    onWideChanged: if (wide) drawer.close()

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: sidePanel
            objectName: "sidePanel"
            Layout.fillHeight: true
            Layout.preferredWidth: width
            width: screen.wide && MainScreenController.sidePanelOpen ? Style.sidePanelWidth : 0
            visible: screen.wide
            clip: true
            Behavior on width {
                enabled: screen.wide
                NumberAnimation {
                    duration: 150
                    onRunningChanged: {
                        if (!running)
                            MainScreenController.sidePanelAnimationFinished()
                    }
                }
            }

            Loader {
                width: Style.sidePanelWidth
                height: parent.height
                active: screen.wide
                sourceComponent: DrawerMenu {}
            }
        }

        Rectangle {
            objectName: "sideDivider"
            visible: screen.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 0.5
            color: Style.divider
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            MainAppBar {
                id: appBar
                Layout.fillWidth: true
                onDrawerRequested: drawer.open()
            }

            // The editor, once the canvas area provides it.
            Item {
                id: editorArea
                objectName: "editorArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                Loader {
                    anchors.fill: parent
                    source: Navigator.componentUrl("Editor")
                }
            }

            MainBottomBar {
                id: bottomBar
                Layout.fillWidth: true
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        width: Math.min(400, screen.width * 0.85)
        height: screen.height
        interactive: !screen.wide
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        Loader {
            anchors.fill: parent
            active: !screen.wide
            sourceComponent: DrawerMenu {
                onEntryChosen: drawer.close()
            }
        }
    }

    ResetPrompt {
        id: resetPrompt
    }

    ProjectCommands {
        enabled: screen.visible
    }

    // Keys of the window itself, next to the system-wide hotkeys: open, paste, save (export) and copy, as
    // the action table gives them. A focused text field takes its own copy and paste first; a modal popup
    // blocks them.
    Shortcut {
        objectName: "importShortcut"
        sequences: [Actions.importMedia.shortcut]
        enabled: screen.visible && Actions.importMedia.enabled
        onActivated: Actions.importMedia.trigger()
    }
    Shortcut {
        objectName: "pasteShortcut"
        sequences: [Actions.paste.shortcut]
        enabled: screen.visible && Actions.paste.enabled
        onActivated: Actions.paste.trigger()
    }
    Shortcut {
        objectName: "exportShortcut"
        sequences: [Actions.exportDesign.shortcut]
        enabled: screen.visible && Actions.exportDesign.enabled
        onActivated: Actions.exportDesign.trigger()
    }
    Shortcut {
        objectName: "copyShortcut"
        sequences: [Actions.copy.shortcut]
        enabled: screen.visible && Actions.copy.enabled
        onActivated: Actions.copy.trigger()
    }

    Connections {
        target: MainScreenController
        function onResetPromptRequested() { resetPrompt.open() }
    }
}
