import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The side menu: collapsible sections with the canvas, media (wide windows only), background and
// watermark panels, and the application entries. Its content shows while the side panel has finished
// opening, or always on narrow windows; it is built anew when DrawerMenuController asks.
Item {
    id: menu

    readonly property bool contentVisible: MainScreenController.sidePanelShown || Utils.isSmallScreen

    // An application entry was chosen (the slide-in menu closes).
    signal entryChosen()

    clip: true

    Connections {
        target: DrawerMenuController
        function onUpdateRequested() {
            content.active = false
            content.active = true
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        visible: menu.contentVisible
        sourceComponent: ScrollView {
            id: scroll
            contentWidth: availableWidth

            Column {
                width: scroll.availableWidth
                topPadding: 8
                bottomPadding: 16
                spacing: 4

                Item {
                    width: parent.width
                    height: 64
                    LogoWidget {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        height: 36
                    }
                }

                DrawerSection {
                    objectName: "section:canvas"
                    width: parent.width
                    title: Tr.t("canvas", Tr.revision)
                    PanelSlot { width: parent.width; panel: "CanvasControls" }
                }
                DrawerSection {
                    objectName: "section:media"
                    visible: !Utils.isSmallScreen
                    width: parent.width
                    title: Tr.t("media", Tr.revision)
                    expanded: true
                    PanelSlot { width: parent.width; panel: "MediaControls" }
                }
                DrawerSection {
                    objectName: "section:background"
                    width: parent.width
                    title: Tr.t("background", Tr.revision)
                    PanelSlot { width: parent.width; panel: "BackgroundControls" }
                }
                DrawerSection {
                    objectName: "section:watermark"
                    width: parent.width
                    title: Tr.t("watermark", Tr.revision)
                    PanelSlot { width: parent.width; panel: "WatermarkControls" }
                }
                DrawerSection {
                    id: appSection
                    objectName: "section:app"
                    width: parent.width
                    title: "APP"
                    expanded: true
                    Column {
                        width: parent.width
                        Repeater {
                            model: [
                                { key: "settings", icon: "settings", route: "/settings", method: 1 },
                                { key: "need_help", icon: "help_outline", route: "/feedback", method: 0 },
                                { key: "about", icon: "info", route: "/about", method: 1 }
                            ]
                            delegate: ItemDelegate {
                                required property var modelData
                                objectName: "appEntry:" + modelData.key
                                width: parent.width
                                height: 44
                                leftPadding: 4
                                contentItem: Row {
                                    spacing: 14
                                    Icon {
                                        name: modelData.icon
                                        size: 20
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Label {
                                        text: Tr.t(modelData.key, Tr.revision)
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                onClicked: {
                                    menu.entryChosen()
                                    MainScreenController.openRoute(modelData.route, modelData.method)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
