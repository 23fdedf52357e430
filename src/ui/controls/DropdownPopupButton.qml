import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A chip with a name and a small downward arrow; pressing it opens a menu whose entries itemBuilder
// builds at that moment ({label, icon, hint, action}). Disabled, neither the chip nor the menu reacts.
AbstractButton {
    id: root

    property string name
    property string tooltip
    property var itemBuilder: function () { return [] }
    readonly property alias menu: menu

    implicitHeight: 32
    implicitWidth: chipRow.implicitWidth + 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        radius: 8
        color: root.down ? Style.pressedOverlay : root.hovered ? Style.hoverOverlay : "transparent"
        border.width: 1
        border.color: root.Material.dividerColor
    }

    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            Label {
                text: root.name
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                name: "arrow_drop_down"
                size: 15
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    onClicked: {
        menu.entries = root.itemBuilder()
        menu.popup(root, 0, root.height)
    }

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered && !menu.visible
    ToolTip.delay: 500

    EntriesMenu {
        id: menu
    }
}
