import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Vellumo

// A round colour swatch that opens the colour picker (CustomColorPicker) in the shared controls sheet.
//
//   ColorButton {
//       color: EditorController.shadowColor          // the colour shown, and the picker's start colour
//       tooltip: Tr.t("shadow_color", Tr.revision)    // optional; shown on hover
//       title: Tr.t("color_picker", Tr.revision)      // the sheet's title (this is the default)
//       enabled: EditorController.isReady             // disabled: dimmed, does not open
//       onColorPicked: (c) => EditorController.shadowColor = c
//   }
//
// colorPicked(color) follows every colour the user picks, as it is picked; the sheet has no OK button
// and closing it keeps the last one. The button does not change `color` itself: bind it to the value
// the picked colours are written to. diameter (default 30) sizes the swatch. Space and Enter open the
// picker like a click.
AbstractButton {
    id: button

    property color color: "white"
    property string tooltip
    property string title: Tr.t("color_picker", Tr.revision)
    property real diameter: 30

    signal colorPicked(color color)

    function openPicker() {
        UIUtils.showControlsSheet(pickerSheet, title, null, 400)
    }

    objectName: "colorButton"
    implicitWidth: diameter + 8
    implicitHeight: diameter + 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    onClicked: openPicker()
    Keys.onReturnPressed: openPicker()
    Keys.onEnterPressed: openPicker()

    contentItem: Item {
        Rectangle {
            id: swatch
            anchors.centerIn: parent
            width: button.diameter
            height: button.diameter
            radius: width / 2
            color: button.color
            layer.enabled: true
            layer.effect: DropShadow {
                radius: 3
                samples: 7
                color: Style.swatchShadow
            }
        }
    }
    background: null

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.delay: 500

    Component {
        id: pickerSheet
        // Sheets stack, so the sheet holding the button outlives this picker. A button that goes away
        // by other means (the narrow window's menu when the window grows wide) takes the picker with it:
        // its sheet then closes instead of standing empty.
        CustomColorPicker {
            id: picker
            startColor: button.color
            onPicked: (c) => button.colorPicked(c)
            Component.onDestruction: {
                if (picker.sheet && picker.sheet.opened)
                    picker.sheet.close()
            }
        }
    }
}
