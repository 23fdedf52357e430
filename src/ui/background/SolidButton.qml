import QtQuick
import QtQuick.Controls.Material
import Vellumo

// One colour tile of the colours strip: the colour in a tile of mediaButtonSize with corners of 10,
// labelled with its six colour digits ("#f44336") and with all eight as its tooltip ("#fff44336"). A
// 2-pixel border in the primary colour marks it selected. Without an action it is dimmed and inert.
BarButton {
    id: root

    property color color: "white"
    property bool selected: false

    label: ColorText.tileLabel(color)
    labelColor: Style.labelOn(color)
    labelScrim: false
    tooltip: ColorText.tileTooltip(color)

    Rectangle {
        objectName: "swatch"
        anchors.fill: parent
        radius: 10
        color: root.color
        border.width: root.selected ? 2 : 0.3
        border.color: root.selected ? root.Material.primaryColor : Style.outline
    }
}
