import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vellumo

// A picture tile of mediaButtonSize with an optional label over its bottom centre. Without an action it
// is drawn at half opacity and ignores taps.
Item {
    id: root

    property string label
    // The label's colour, and whether a dark band keeps it readable over the picture; a tile of one flat
    // colour labels itself in the colour that reads on it instead.
    property color labelColor: Style.tileLabel
    property bool labelScrim: true
    property string tooltip
    // A function run on tap, or null (disabled).
    property var tapAction: null
    default property alias child: holder.data

    readonly property bool active: typeof tapAction === "function"

    implicitWidth: Utils.mediaButtonSize.width + 10
    implicitHeight: Utils.mediaButtonSize.height
    opacity: active ? 1 : 0.5

    Item {
        id: holder
        x: 5
        width: Utils.mediaButtonSize.width
        height: Utils.mediaButtonSize.height
    }

    LabelScrim {
        visible: root.label !== "" && root.labelScrim
        anchors.fill: holder
    }

    Text {
        visible: root.label !== ""
        text: root.label
        color: root.labelColor
        font.pixelSize: 11
        width: Utils.mediaButtonSize.width - 10
        x: 5 + (Utils.mediaButtonSize.width - width) / 2
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        layer.enabled: root.labelScrim
        layer.effect: DropShadow {
            verticalOffset: 1
            radius: 3
            samples: 7
            color: Style.tileLabelShadow
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.active
        hoverEnabled: true
        cursorShape: root.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapAction()
    }

    ToolTip.text: root.tooltip
    ToolTip.visible: root.tooltip !== "" && area.containsMouse
    ToolTip.delay: 500
}
