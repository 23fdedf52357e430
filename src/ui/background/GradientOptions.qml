import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The gradient options sheet: linear or radial; the direction of a linear gradient or the centre of a
// radial one (the eight edge and corner points of the direction chips, and the middle); the radial
// radius. Every choice applies at once and the sheet stays open.
ColumnLayout {
    id: options

    readonly property var editor: EditorController
    readonly property bool radial: editor.gradientType === GradientType.Radial

    objectName: "gradientOptions"
    spacing: 0

    DrawerTitle {
        text: Tr.t("type", Tr.revision)
    }

    Row {
        spacing: 20
        RadioButton {
            objectName: "linearRadio"
            text: Tr.t("linear", Tr.revision)
            checked: !options.radial
            Keys.onReturnPressed: options.editor.gradientType = GradientType.Linear
            Keys.onEnterPressed: options.editor.gradientType = GradientType.Linear
            onToggled: if (checked) options.editor.gradientType = GradientType.Linear
        }
        RadioButton {
            objectName: "radialRadio"
            text: Tr.t("radial", Tr.revision)
            checked: options.radial
            Keys.onReturnPressed: options.editor.gradientType = GradientType.Radial
            Keys.onEnterPressed: options.editor.gradientType = GradientType.Radial
            onToggled: if (checked) options.editor.gradientType = GradientType.Radial
        }
    }

    MenuSeparator {
        Layout.fillWidth: true
        padding: 0
    }

    DrawerTitle {
        objectName: "directionTitle"
        text: Tr.t(options.radial ? "alignment" : "direction", Tr.revision)
    }

    Flow {
        Layout.fillWidth: true
        spacing: 5
        Repeater {
            model: BackgroundChoices.alignmentItems
            delegate: ChoiceChip {
                required property var modelData
                required property int index
                objectName: "directionChip_" + index
                iconName: modelData.icon
                tooltip: Tr.t(modelData.tooltip.replace(/[A-Z]/g, (c) => "_" + c.toLowerCase()), Tr.revision)
                selected: BackgroundChoices.selectedDirection === index
                onClicked: BackgroundChoices.chooseDirection(index)
            }
        }
        ChoiceChip {
            objectName: "centerChip"
            visible: options.radial
            text: Tr.t("center", Tr.revision)
            tooltip: Tr.t("center", Tr.revision)
            selected: BackgroundChoices.centerSelected
            onClicked: BackgroundChoices.chooseCenter()
        }
    }

    CustomSlider {
        objectName: "radialRadiusSlider"
        visible: options.radial
        Layout.topMargin: 20
        Layout.preferredWidth: Math.min(400, options.width)
        label: Tr.t("radius", Tr.revision)
        min: 0
        max: 100
        isPercent: true
        value: options.editor.radialRadius
        onChanged: (v) => BackgroundChoices.chooseRadialRadius(v)
    }

    MenuSeparator {
        Layout.fillWidth: true
        padding: 0
    }
}
