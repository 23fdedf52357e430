import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo

// The shape options: colour, filled or outlined, the kind of the next shape (or none), stroke width.
// Each change replaces one part of the shape paint and keeps the others.
ColumnLayout {
    id: panel

    readonly property var controller: AnnotationControlsController

    objectName: "shapeControls"
    spacing: 0

    ColorRow {
        objectName: "shapeColorRow"
        color: panel.controller.shapeColor
        onPicked: (c) => panel.controller.setShapeColor(c)
    }
    MenuSeparator { Layout.fillWidth: true }
    Row {
        spacing: 10
        Label {
            text: Tr.t("fill", Tr.revision) + ":"
            anchors.verticalCenter: parent.verticalCenter
        }
        EnterSwitch {
            objectName: "fillSwitch"
            checked: panel.controller.shapeFilled
            onToggled: panel.controller.setShapeFilled(checked)
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    Row {
        spacing: 10
        Label {
            text: Tr.t("shape", Tr.revision) + ":"
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            objectName: "shapeSelector"
            spacing: 0
            Repeater {
                model: [
                    { kind: "rectangle", icon: "crop_square" },
                    { kind: "oval", icon: "panorama_fish_eye" },
                    { kind: "arrow", icon: "arrow_right_alt" },
                    { kind: "double_arrow", icon: "swap_horiz" },
                    { kind: "line", icon: "horizontal_rule" },
                    { kind: "", icon: "" }
                ]
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "shapeSegment_" + (modelData.kind === "" ? "none" : modelData.kind)
                    iconName: modelData.icon
                    text: modelData.kind === "" ? Tr.t("none", Tr.revision) : ""
                    font.pixelSize: 10
                    selected: panel.controller.shapeKind === modelData.kind
                    onClicked: panel.controller.setShape(modelData.kind)
                }
            }
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    CustomSlider {
        objectName: "shapeStrokeSlider"
        Layout.fillWidth: true
        label: Tr.t("stroke", Tr.revision)
        min: 5
        max: 100
        value: panel.controller.shapeStrokeWidth
        onChanged: (v) => panel.controller.setShapeStrokeWidth(v)
    }
}
