import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The bottom bar of the main screen: the demo buttons while nothing is ready, the control panel of the
// open tab in a card, the horizontally scrolling tab bar with its moving pill, and a gap on wide windows.
Column {
    id: bar

    readonly property var editor: EditorController
    // Local to the bar: whether the open tab's panel shows. Starts true each time the bar is built.
    property bool panelVisible: true
    readonly property alias tabRow: tabRow
    // The card's panel for the open tab (none for a tab whose panel opens in the sheet).
    readonly property string panelName: Navigator.panelForTab(editor.session.activeTab)
    // The tab whose panel the controls sheet shows.
    property int sheetTab: -1

    function chooseTab(index) {
        const choice = MainScreenController.chooseTab(index, panelVisible)
        if (choice === MainScreenController.TogglePanel) {
            panelVisible = !panelVisible
            return
        }
        panelVisible = true
        if (choice === MainScreenController.OpenSheet) {
            const tab = MainScreenController.tabs[index]
            sheetTab = tab.tab
            UIUtils.showControlsSheet(tabSheet, tab.label)
        }
    }

    spacing: 0

    Component {
        id: tabSheet
        ListItemAnimation {
            delay: 300
            startOffset: Qt.point(0, 100)
            PanelSlot {
                panel: Navigator.sheetPanelForTab(bar.sheetTab)
            }
        }
    }

    // 1. The demo buttons.
    Item {
        width: bar.width
        height: demoRow.implicitHeight + 15
        visible: !bar.editor.isReady
        Row {
            id: demoRow
            objectName: "demoButtons"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Button {
                objectName: "tryDemoButton"
                text: Actions.importDemo.label
                highlighted: true
                onClicked: Actions.importDemo.trigger()
            }
            // Off, saying why, while no demo address is configured.
            ReasonTip {
                reason: MainScreenController.hasDemoLink ? "" : Tr.t("demo_not_configured", Tr.revision)
                Button {
                    objectName: "watchDemoButton"
                    text: Actions.watchDemo.label
                    flat: true
                    enabled: MainScreenController.hasDemoLink
                    onClicked: Actions.watchDemo.trigger()
                }
            }
        }
    }

    // 2. The control panel of the open tab.
    Item {
        width: bar.width
        height: card.implicitHeight
        visible: bar.panelVisible && bar.panelName !== ""
        Pane {
            id: card
            objectName: "panelCard"
            x: 15
            width: parent.width - 30
            padding: 15
            Material.elevation: 4
            Material.background: Style.panelCard
            background: Rectangle {
                radius: 12
                color: card.Material.background
                layer.enabled: true
            }
            PanelSlot {
                width: parent.width
                panel: bar.panelName
            }
        }
    }

    // 3. The tab bar: drag, wheel and touchpad scroll it where it is wider than the window.
    Flickable {
        id: tabFlick
        objectName: "tabBar"
        width: bar.width
        height: 56
        contentWidth: Math.max(width, tabRow.width + 20)
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        StripScroll {
            flickable: tabFlick
            fadeColor: bar.Material.background
            selectedItem: tabRow.children[MainScreenController.selectedTabIndex] || null
        }

        Rectangle {
            id: pill
            objectName: "tabPill"
            readonly property Item target: tabRow.children[MainScreenController.selectedTabIndex] || null
            x: tabRow.x + (target ? target.x : 0)
            y: (tabFlick.height - height) / 2
            width: target ? target.width : 0
            height: 40
            radius: 20
            color: Style.tabPill
            Behavior on x { NumberAnimation { duration: 500; easing.type: Easing.OutQuint } }
            Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.OutQuint } }
        }

        Row {
            id: tabRow
            x: Math.max(10, (tabFlick.width - width) / 2)
            height: parent.height
            spacing: 4
            Repeater {
                model: MainScreenController.tabs
                delegate: AbstractButton {
                    id: tab
                    required property var modelData
                    required property int index
                    readonly property bool highlighted: index === MainScreenController.selectedTabIndex
                    objectName: "tab_" + modelData.tab
                    height: tabRow.height
                    implicitWidth: tabContent.implicitWidth + 28
                    hoverEnabled: true
                    contentItem: Item {
                        Row {
                            id: tabContent
                            anchors.centerIn: parent
                            spacing: 8
                            Icon {
                                name: tab.modelData.icon
                                size: 20
                                color: tab.highlighted ? Style.accentText : bar.Material.foreground
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Label {
                                text: tab.modelData.label
                                color: tab.highlighted ? Style.accentText : bar.Material.foreground
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    focusPolicy: Qt.StrongFocus
                    onClicked: bar.chooseTab(index)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
    }

    // 4. The gap under the bar on wide windows.
    Item {
        width: bar.width
        height: Utils.isSmallScreen ? 0 : 10
    }
}
