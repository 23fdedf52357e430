import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vellumo

// A picture tile of mediaButtonSize with an optional label over its bottom centre. Without an action it
// is drawn at half opacity and ignores taps. Tab reaches it, and Space or Enter taps it.
AbstractButton {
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
    enabled: active
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    background: null
    contentItem: null

    onClicked: root.tapAction()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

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

    // The label shrinks (down to 8) to fit the narrow window's smaller tile before it is cut; a cut
    // label shows whole in the tooltip.
    Text {
        id: labelText
        objectName: "tileLabel"
        visible: root.label !== ""
        text: root.label
        color: root.labelColor
        font.pixelSize: 11
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        width: Utils.mediaButtonSize.width - 8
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

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    readonly property string shownTooltip: !labelText.truncated ? tooltip
                                         : tooltip !== "" && tooltip !== label ? label + "\n" + tooltip : label
    ToolTip.text: shownTooltip
    ToolTip.visible: shownTooltip !== "" && root.hovered
    ToolTip.delay: 500
}
