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
            text: "Family:"
            anchors.verticalCenter: parent.verticalCenter
        }
        LayoutChip {
            objectName: "fontFamilyChip"
            label: panel.controller.textFontFamily
            tooltip: "Font Family"
            // The pointer rests here while the picker covers the chip; its tooltip must not show over it.
            ToolTip.visible: tooltip !== "" && hovered && Navigator.currentRoute !== "/fonts"
            onClicked: panel.controller.openFontPicker()
        }
    }
    MenuSeparator { Layout.fillWidth: true }
    Row {
        spacing: 10
        Label {
            text: "Weight:"
            anchors.verticalCenter: parent.verticalCenter
        }
        DropdownPopupButton {
            objectName: "fontWeightButton"
            name: "w" + panel.controller.textFontWeight
            tooltip: "Font Weight"
            itemBuilder: function () {
                const entries = []
                for (let w = 100; w <= 900; w += 100) {
                    const weight = w
                    entries.push({ label: "Weight: w" + weight,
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
