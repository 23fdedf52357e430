import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Vellumo

// One tile of the filter strip: the current image (or the sample picture) drawn through the filter, the
// filter's name over its lower edge, a border while it is the selected filter. Pressing it selects the filter.
AbstractButton {
    id: button

    property string filterName
    // Filters are known by their names in every language, but "No Filter" says what it does.
    readonly property string shownName: filterName === "No Filter" ? Tr.t("no_filter", Tr.revision) : filterName
    property int filterIndex: 0
    property bool selected: false
    // The strip's keyboard cursor is on this tile.
    property bool keyboardCurrent: false

    objectName: "filter:" + filterName
    implicitWidth: Utils.mediaButtonSize.width + 10
    implicitHeight: Utils.mediaButtonSize.height
    // The strip takes the keys (arrows move, Space or Enter choose); tiles themselves take no focus.
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    contentItem: Item {
        BarImageButton {
            id: tile
            objectName: "filterTile"
            x: 5
            width: Utils.mediaButtonSize.width
            height: Utils.mediaButtonSize.height
            picture: "image://filters/" + FilterThumbnails.generation + "/" + button.filterIndex
            selected: button.selected
        }
        Rectangle {
            visible: button.keyboardCurrent
            anchors.fill: tile
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: button.Material.accentColor
            opacity: 0.6
        }
        LabelScrim {
            anchors.fill: tile
        }
        Text {
            text: button.shownName
            color: Style.tileLabel
            font.pixelSize: 11
            width: tile.width - 10
            x: tile.x + 5
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            layer.enabled: true
            layer.effect: DropShadow {
                verticalOffset: 1
                radius: 3
                samples: 7
                color: Style.tileLabelShadow
            }
        }
    }

    background: null

    ToolTip.text: shownName
    ToolTip.visible: hovered
    ToolTip.delay: 500
}
