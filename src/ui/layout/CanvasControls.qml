import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The canvas panel: the custom size form, the Auto and ratio chips with one size drop-down per social
// network, and the zoom of the editor view. Everything is disabled until an image and a background exist.
Column {
    id: panel

    readonly property var editor: EditorController
    readonly property bool ready: EditorController.isReady

    objectName: "canvasControls"
    width: parent ? parent.width : implicitWidth
    spacing: 6

    DrawerTitle {
        text: Tr.t("custom_size", Tr.revision)
    }

    DimensionForm {
        objectName: "dimensionForm"
        width: panel.width
    }

    MenuSeparator {
        width: panel.width
        padding: 0
    }

    DrawerTitle {
        text: Tr.t("ratio_sizes", Tr.revision)
    }

    Flow {
        objectName: "ratioRow"
        width: panel.width
        spacing: 6

        LayoutChip {
            objectName: "autoChip"
            label: Tr.t("auto", Tr.revision)
            enabled: panel.ready
            onClicked: EditorController.resizeCanvas(Qt.size(0, 0), 0)
        }

        Repeater {
            model: LayoutController.ratioItems
            delegate: LayoutChip {
                required property var modelData
                objectName: "ratio:" + modelData.name
                label: modelData.name
                enabled: panel.ready
                selected: LayoutController.ratioMatches(panel.editor.canvasSize, modelData.width,
                                                        modelData.height)
                onClicked: LayoutController.applyRatio(modelData.width, modelData.height)
            }
        }

        Repeater {
            model: LayoutController.sizeGroups
            delegate: SizeDropdown {
                required property var modelData
                group: modelData
                enabled: panel.ready
            }
        }
    }

    MenuSeparator {
        width: panel.width
        padding: 0
    }

    CustomSlider {
        objectName: "zoomSlider"
        width: panel.width
        label: Tr.t("zoom", Tr.revision)
        min: 0
        max: 100
        value: panel.editor.session.zoom
        isPercent: true
        enabled: panel.ready
        onChanged: (value) => panel.editor.session.zoom = value
    }
}
