import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The drop-down of one device group: a chip with the group's name and a small arrow; its menu lists the
// group's devices with their kind, the one shown on the canvas in the primary colour. Choosing one shows
// its frame.
AbstractButton {
    id: chip

    // {name, devices: [{key, name}]}
    property var group
    readonly property alias menu: menu

    objectName: "devices:" + group.name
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

    Menu {
        id: menu
        modal: false
        margins: 8
        implicitWidth: {
            let widest = 160
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth)
            return widest + leftPadding + rightPadding
        }

        Repeater {
            model: chip.group.devices
            delegate: MenuItem {
                id: entry
                required property var modelData
                readonly property bool current: EditorController.deviceFrameEnabled
                                                && EditorController.device === modelData.key
                objectName: "device:" + modelData.key
                height: Utils.popupItemHeight
                implicitWidth: nameLabel.implicitWidth + kindLabel.implicitWidth + 36 + leftPadding + rightPadding
                // The name, and the kind in grey on the right: the generic phones and tablets share
                // their names.
                contentItem: Item {
                    Label {
                        id: nameLabel
                        objectName: "deviceName"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.name
                        color: entry.current ? entry.Material.primaryColor : entry.Material.foreground
                        font.weight: entry.current ? Font.Medium : Font.Normal
                    }
                    Label {
                        id: kindLabel
                        objectName: "deviceKind"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t(entry.modelData.kind, Tr.revision)
                        color: entry.Material.secondaryTextColor
                        font.pixelSize: nameLabel.font.pixelSize - 1
                    }
                }
                onTriggered: DeviceFrameController.choose(modelData.key)
            }
        }
    }
}
