import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo

// The text options: the family (chosen in the font picker), the weight, the colour and the size of new
// text.
ColumnLayout {
    id: panel

    readonly property var controller: AnnotationControlsController

    objectName: "textControls"
    spacing: 0

    Row {
        spacing: 10
        Label {
            text: Tr.t("font_family_label", Tr.revision)
            anchors.verticalCenter: parent.verticalCenter
        }
        LayoutChip {
            objectName: "fontFamilyChip"
            label: panel.controller.textFontFamily
            tooltip: Tr.t("font_family", Tr.revision)
            // The pointer rests here while the picker covers the chip; its tooltip must not show over it.
            ToolTip.visible: tooltip !== "" && hovered && Navigator.currentRoute !== "/fonts"
            onClicked: panel.controller.openFontPicker()
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    Row {
        spacing: 10
        Label {
            text: Tr.t("font_weight_label", Tr.revision)
            anchors.verticalCenter: parent.verticalCenter
        }
        DropdownPopupButton {
            objectName: "fontWeightButton"
            name: Tr.tw("font_weight_value", { "w1": String(panel.controller.textFontWeight) }, Tr.revision)
            tooltip: Tr.t("font_weight", Tr.revision)
            itemBuilder: function () {
                const entries = []
                for (let w = 100; w <= 900; w += 100) {
                    const weight = w
                    entries.push({ label: Tr.tw("font_weight_entry", { "w1": String(weight) }, Tr.revision),
                                   selected: weight === panel.controller.textFontWeight,
                                   action: () => panel.controller.setTextFontWeight(weight) })
                }
                return entries
            }
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    ColorRow {
        objectName: "textColorRow"
        color: panel.controller.textColor
        onPicked: (c) => panel.controller.setTextColor(c)
    }
    MenuSeparator { Layout.fillWidth: true }
    CustomSlider {
        objectName: "textSizeSlider"
        Layout.fillWidth: true
        label: Tr.t("size", Tr.revision)
        min: 0
        max: 100
        value: panel.controller.textSize
        onChanged: (v) => panel.controller.setTextSize(v)
    }
}
