import QtQuick
import QtQuick.Controls
import Vellumo

// The gradients strip: the Auto button (the gradient made from the image's own colours, on or off), the
// Options button (type, direction, centre and radius in a sheet), then a tile per preset. Choosing a
// preset turns Auto off and applies the preset's colours. Presets and Options act only while the design
// has an image and a background; Auto always toggles, and generates at once only when both are there.
ListView {
    id: strip

    readonly property var editor: EditorController
    readonly property bool ready: editor.isReady

    function toggleAuto() {
        editor.autoGradient = !editor.autoGradient
        if (editor.autoGradient && editor.isReady)
            MediaController.generateGradientBackground()
    }

    function openOptions() {
        UIUtils.showControlsSheet(optionsSheet, Tr.t("gradients", Tr.revision), null, 400)
    }

    objectName: "gradientControls"
    implicitHeight: 50
    height: 50
    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: BackgroundChoices.gradientPresets.length

    StripScroll {
        flickable: strip
        fadeColor: Style.panelCard
        selectedIndex: strip.editor.backgroundType === BackgroundType.Gradient
                       && BackgroundChoices.selectedPresets.length > 0 ? BackgroundChoices.selectedPresets[0] : -1
    }

    header: Row {
        BarButton {
            objectName: "autoButton"
            label: Tr.t("auto", Tr.revision) + ": " + Tr.t(strip.editor.autoGradient ? "on" : "off", Tr.revision)
            tooltip: Tr.t("auto_generate_gradient", Tr.revision)
            tapAction: strip.toggleAuto
            BarImageButton {
                objectName: "autoPicture"
                anchors.fill: parent
                picture: "qrc:/vellumo/media/backgrounds/aurora-thumb.jpg"
                selected: strip.editor.autoGradient && strip.editor.backgroundType === BackgroundType.Gradient
            }
        }
        BarButton {
            objectName: "optionsButton"
            label: Tr.t("options", Tr.revision)
            tooltip: Tr.t("gradient_options", Tr.revision)
            tapAction: strip.ready ? strip.openOptions : null
            BarImageButton {
                anchors.fill: parent
                picture: "qrc:/vellumo/media/backgrounds/mint-thumb.jpg"
            }
        }
    }

    delegate: ListItemAnimation {
        id: tile
        required property int index
        animate: Utils.isSmallScreen
        startOffset: Qt.point(50, 0)
        GradientButton {
            objectName: "gradientTile_" + tile.index
            colors: BackgroundChoices.gradientPresets[tile.index]
            selected: BackgroundChoices.selectedPresets.includes(tile.index)
            radial: strip.editor.gradientType === GradientType.Radial
            linearAlignment: strip.editor.linearAlignment
            tapAction: strip.ready ? () => BackgroundChoices.choosePreset(tile.index) : null
        }
    }

    Component {
        id: optionsSheet
        GradientOptions {}
    }
}
