import QtQuick
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Vellumo

// A picture filling a tile of mediaButtonSize (scaled to cover, centred) with corners rounded by 10; a
// 2-pixel border in the primary colour while selected.
Item {
    id: root

    property url picture
    property bool selected: false

    implicitWidth: Utils.mediaButtonSize.width
    implicitHeight: Utils.mediaButtonSize.height

    Image {
        id: image
        anchors.fill: parent
        source: root.picture
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: 10
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: image
        maskSource: mask
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: root.selected ? 2 : 0
        border.color: root.Material.primaryColor
    }
}
