import QtQuick
import QtQuick.Controls
import Vellumo

// The colours strip: the picker button, then a tile for each colour of the table from white on (black is
// reached through the picker). Every choice makes the background that solid colour at once. Button and
// tiles act only while the design has an image and a background.
ListView {
    id: strip

    readonly property var editor: EditorController
    readonly property bool ready: editor.isReady

    function openPicker() {
        UIUtils.showControlsSheet(pickerSheet, Tr.t("color_picker", Tr.revision), null, 400)
    }

    objectName: "solidControls"
    implicitHeight: 50
    height: 50
    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // Entry 0 of the table (black) has no tile: the picker button stands in its place.
    model: BackgroundChoices.solidColors.length - 1
    header: BarButton {
        objectName: "pickerButton"
        label: Tr.t("picker", Tr.revision)
        tooltip: Tr.t("color_picker", Tr.revision)
        tapAction: strip.ready ? strip.openPicker : null
        BarImageButton {
            anchors.fill: parent
            picture: "qrc:/vellumo/media/backgrounds/coral-thumb.jpg"
        }
    }
    delegate: ListItemAnimation {
        id: tile
        required property int index
        readonly property int entry: index + 1
        readonly property color tileColor: BackgroundChoices.solidColors[entry]
        animate: Utils.isSmallScreen
        startOffset: Qt.point(50, 0)
        SolidButton {
            objectName: "solidTile_" + tile.entry
            color: tile.tileColor
            selected: ColorText.sameColor(strip.editor.solidColor, tile.tileColor)
            tapAction: strip.ready ? () => BackgroundChoices.chooseSolid(tile.tileColor) : null
        }
    }

    StripScroll {
        flickable: strip
        fadeColor: Style.panelCard
        // The tile of the chosen colour (tiles start at the table's entry 1).
        selectedIndex: {
            if (strip.editor.backgroundType !== BackgroundType.Solid)
                return -1
            const colors = BackgroundChoices.solidColors
            for (let i = 1; i < colors.length; ++i) {
                if (ColorText.sameColor(colors[i], strip.editor.solidColor))
                    return i - 1
            }
            return -1
        }
    }

    Component {
        id: pickerSheet
        CustomColorPicker {
            startColor: strip.editor.solidColor
            onPicked: (c) => BackgroundChoices.chooseSolid(c)
        }
    }
}
