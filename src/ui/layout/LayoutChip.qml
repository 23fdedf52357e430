import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A chip of the layout panels: a text, an icon, or both; outlined, filled with the accent while
// selected. Space or Enter presses it like a click; disabled it is drawn at half opacity.
AbstractButton {
    id: chip

    property string label
    property string iconName
    property real iconSize: 15
    property bool selected: false
    property string tooltip

    implicitHeight: 32
    implicitWidth: Math.max(implicitHeight, content.implicitWidth + (label !== "" ? 24 : 14))
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: 8
        color: chip.selected ? Style.tabPill
             : chip.down ? Style.pressedOverlay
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
                size: chip.iconSize
                color: chip.selected ? Style.accentText : chip.Material.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                visible: chip.label !== ""
                text: chip.label
                color: chip.selected ? Style.accentText : chip.Material.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.delay: 500
}
