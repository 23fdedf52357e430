import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo

// The brush and eraser options: the stroke colour (while drawing only) and the stroke width, which the
// layer uses for drawing and erasing alike.
ColumnLayout {
    id: panel

    readonly property var controller: AnnotationControlsController
    readonly property bool drawing: controller.freestyleMode === AnnotationControlsController.Draw

    objectName: "freestyleControls"
    spacing: 0

    ColorRow {
        objectName: "freestyleColorRow"
        visible: panel.drawing
        color: panel.controller.freestyleColor
        onPicked: (c) => panel.controller.setFreestyleColor(c)
    }
    MenuSeparator {
        visible: panel.drawing
        Layout.fillWidth: true
    }
    CustomSlider {
        objectName: "strokeSlider"
        Layout.fillWidth: true
        label: Tr.t("stroke", Tr.revision)
        min: 0
        max: 100
        value: panel.controller.freestyleStrokeWidth
        onChanged: (v) => panel.controller.setFreestyleStrokeWidth(v)
    }
}
