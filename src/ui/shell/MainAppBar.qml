import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The app bar of the main screen, 56 high, without a title: the side-menu button, the capture menu
// (desktop), import, export and the more-options menu.
ToolBar {
    id: bar

    readonly property var editor: EditorController

    // Narrow windows: the side menu slides in.
    signal drawerRequested()

    implicitHeight: 56
    Material.elevation: 0
    // The bar sits on the page's own colour, so its icons take the page's text colour rather than the
    // coloured tool bar's.
    Material.foreground: Material.primaryTextColor
    background: Rectangle {
        color: bar.Material.backgroundColor
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "leadingButton"
            contentItem: Icon {
                name: !Utils.isSmallScreen && MainScreenController.sidePanelShown ? "menu_open" : "menu"
            }
            onClicked: {
                if (Utils.isSmallScreen)
                    bar.drawerRequested()
                else
                    MainScreenController.toggleSidePanel()
            }
        }

        Item { Layout.fillWidth: true }

        CustomPopupButton {
            objectName: "captureMenu"
            visible: Utils.isDesktop()
            iconName: "screenshot_monitor"
            tooltip: Tr.t("take_a_screenshot", Tr.revision)
            entries: () => Actions.menu(Actions.CaptureMenu)
            // The capture starts once the menu is off the screen.
            actAfterClosing: true
            onChosen: entry => Actions.trigger(entry.id)
        }

        ToolButton {
            id: importButton
            objectName: "importButton"
            enabled: Actions.importMedia.enabled
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                Icon {
                    anchors.centerIn: parent
                    visible: !bar.editor.session.isImporting
                    name: Actions.importMedia.icon
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: bar.editor.session.isImporting
                    size: 20
                    padding: 0
                    color: bar.Material.foreground
                }
            }
            onClicked: Actions.importMedia.trigger()
            ToolTip.text: Actions.importMedia.label
            ToolTip.visible: hovered
            ToolTip.delay: 500
        }

        CustomPopupButton {
            objectName: "exportMenu"
            visible: Utils.isDesktop()
            // Export and copy share their rule.
            enabled: Actions.exportDesign.enabled
            busy: bar.editor.session.isExporting
            iconName: "ios_share"
            tooltip: Tr.t("export_options", Tr.revision)
            entries: () => Actions.menu(Actions.ExportMenu)
            onChosen: entry => Actions.trigger(entry.id)
        }

        ToolButton {
            objectName: "exportButton"
            visible: !Utils.isDesktop()
            enabled: Actions.exportDesign.enabled
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                Icon {
                    anchors.centerIn: parent
                    visible: !bar.editor.session.isExporting
                    name: "ios_share"
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: bar.editor.session.isExporting
                    size: 20
                    padding: 0
                }
            }
            onClicked: Actions.exportDesign.trigger()
            ToolTip.text: Actions.exportDesign.label
            ToolTip.visible: hovered
        }

        CustomPopupButton {
            objectName: "moreOptionsMenu"
            iconName: "more_vert"
            tooltip: Tr.t("more_options", Tr.revision)
            entries: () => Actions.menu(Actions.MoreOptionsMenu)
            onChosen: entry => Actions.trigger(entry.id)
        }

        Item { implicitWidth: 15 }
    }
}
