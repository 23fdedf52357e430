import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The drop-down of one social network's sizes: a chip with the network's name; its menu lists each size
// with "(width x height)" in grey at the right, the current canvas size's name in the primary colour.
AbstractButton {
    id: chip

    // {name, items: [{id, name, width, height}]}
    property var group
    readonly property alias menu: menu

    objectName: "sizes:" + group.name
    implicitHeight: 32
    implicitWidth: row.implicitWidth + 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: 8
        color: chip.down ? Style.pressedOverlay : chip.hovered ? Style.hoverOverlay : "transparent"
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? chip.Material.accentColor : chip.Material.dividerColor
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            Label {
                text: chip.group.name
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                name: "arrow_drop_down"
                size: 15
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    onClicked: menu.popup(chip, 0, chip.height)

    ToolTip.text: Tr.t("sizes_for", Tr.revision) + " " + group.name
    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: 500

    Menu {
        id: menu
        modal: false
        margins: 8
        implicitWidth: {
            let widest = 200
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth)
            return widest + leftPadding + rightPadding
        }

        Repeater {
            model: chip.group.items
            delegate: MenuItem {
                id: entry
                required property var modelData
                required property int index
                readonly property bool current: LayoutController.sizeMatches(EditorController.canvasSize,
                                                                              modelData.width, modelData.height)
                objectName: "size:" + modelData.id + ":" + index
                height: Utils.popupItemHeight
                implicitWidth: nameLabel.implicitWidth + sizeLabel.implicitWidth + 40 + leftPadding + rightPadding
                contentItem: Item {
                    Label {
                        id: nameLabel
                        objectName: "sizeName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.name
                        color: entry.current ? entry.Material.primaryColor : entry.Material.foreground
                        font.weight: entry.current ? Font.Medium : Font.Normal
                    }
                    Label {
                        id: sizeLabel
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "(" + entry.modelData.width + " x " + entry.modelData.height + ")"
                        color: Style.secondaryText
                    }
                }
                onTriggered: EditorController.resizeCanvas(Qt.size(modelData.width, modelData.height),
                                                           Number(EditorController.session.canvasWidthController))
            }
        }
    }
}
