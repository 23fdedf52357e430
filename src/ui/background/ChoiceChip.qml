import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A choice chip of the gradient options: an icon or a text, filled with the faint accent while selected.
AbstractButton {
    id: chip

    property string iconName
    property string tooltip
    property bool selected: false

    implicitHeight: 32
    implicitWidth: Math.max(40, content.implicitWidth + 20)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: 8
        color: chip.selected ? Style.tabPill : chip.down ? Style.pressedOverlay
             : chip.hovered ? Style.hoverOverlay : "transparent"
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.selected || chip.visualFocus ? chip.Material.accentColor : chip.Material.dividerColor
    }

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            Icon {
                visible: chip.iconName !== ""
                name: chip.iconName
                size: 15
                color: chip.selected ? Style.accentText : chip.Material.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                visible: chip.text !== ""
                text: chip.text
                color: chip.selected ? Style.accentText : chip.Material.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.delay: 500
}
