import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The side menu: collapsible sections with the canvas, media (wide windows only), background and
// watermark panels (Navigator's list), and the application entries (the action table's). Its content shows while the side panel has finished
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
            objectName: "menuScroll"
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

                // The panel sections, as Navigator lists them.
                Repeater {
                    model: Navigator.drawerSections
                    delegate: DrawerSection {
                        required property var modelData
                        objectName: "section:" + modelData.id
                        visible: !modelData.wideOnly || !Utils.isSmallScreen
                        width: parent.width
                        title: Tr.t(modelData.titleKey, Tr.revision)
                        expanded: modelData.expanded
                        PanelSlot { width: parent.width; panel: modelData.panel }
                    }
                }
                DrawerSection {
                    id: appSection
                    objectName: "section:app"
                    width: parent.width
                    title: Tr.t("app_section", Tr.revision)
                    expanded: true
                    Column {
                        width: parent.width
                        Repeater {
                            model: Actions.menu(Actions.AppMenu, Tr.revision)
                            delegate: ItemDelegate {
                                required property var modelData
                                objectName: "appEntry:" + modelData.id
                                width: parent.width
                                height: 44
                                leftPadding: 4
                                focusPolicy: Qt.StrongFocus
                                contentItem: Row {
                                    spacing: 14
                                    Icon {
                                        name: modelData.icon
                                        size: 20
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Label {
                                        text: modelData.label
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                onClicked: {
                                    menu.entryChosen()
                                    Actions.trigger(modelData.id)
                                }
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                            }
                        }
                    }
                }
            }
        }
    }
}
