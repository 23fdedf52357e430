import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The background section of the side menu: the background's visibility, then its border (width and
// colour) beside its corner radius. The switch works as soon as there is a background, even before an
// image; the border and radius controls need the image too.
ColumnLayout {
    id: panel

    readonly property var editor: EditorController

    objectName: "backgroundControls"
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: Tr.t("visibility", Tr.revision)
            opacity: visibilitySwitch.enabled ? 1 : 0.5
        }
        EnterSwitch {
            id: visibilitySwitch
            objectName: "visibilitySwitch"
            enabled: panel.editor.hasBackground
            checked: panel.editor.backgroundVisible
            // Compact: the bare track and thumb, no extra padding around them.
            topPadding: 0
            bottomPadding: 0
            onToggled: panel.editor.backgroundVisible = checked
        }
    }

    MenuSeparator {
        Layout.fillWidth: true
        padding: 0
        topPadding: 6
        bottomPadding: 6
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            CustomSlider {
                objectName: "borderSlider"
                Layout.fillWidth: true
                implicitWidth: 100
                label: Tr.t("border", Tr.revision)
                min: 0
                max: 100
                value: panel.editor.backgroundBorderWidth
                enabled: panel.editor.isReady
                onChanged: (v) => panel.editor.backgroundBorderWidth = v
            }
            ColorButton {
                objectName: "borderColorButton"
                Layout.alignment: Qt.AlignBottom
                color: panel.editor.backgroundBorderColor
                tooltip: Tr.t("border_color", Tr.revision)
                enabled: panel.editor.isReady
                onColorPicked: (c) => panel.editor.backgroundBorderColor = c
            }
        }

        CustomSlider {
            objectName: "radiusSlider"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitWidth: 100
            label: Tr.t("radius", Tr.revision)
            min: 0
            max: 100
            value: panel.editor.backgroundRadius
            enabled: panel.editor.isReady
            onChanged: (v) => panel.editor.backgroundRadius = v
        }
    }
}
