import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A slider under a title line "label: value" (the whole-number part, with "%" for percentages). The
// control keeps its own copy of the value while it is moved and follows `value` when the owner changes
// it (a reset). divisions > 0 makes it move in (max - min) / divisions steps; 0 is continuous.
Item {
    id: root

    property string label
    property real min: 0
    property real max: 100
    property real value: 0
    property real gap: 0
    property int divisions: 0
    property bool isPercent: false
    property real current: value
    readonly property string titleText: label + ": " + Math.trunc(current) + (isPercent ? "%" : "")
    readonly property alias slider: slider

    // The new value, every time the user moves the slider.
    signal changed(real value)

    onValueChanged: current = value
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 10

    Column {
        id: column
        y: 5
        width: parent.width
        spacing: root.gap

        Label {
            objectName: "sliderTitle"
            text: root.titleText
            width: parent.width
            elide: Text.ElideRight
        }

        Slider {
            id: slider
            objectName: "slider"
            width: parent.width
            from: root.min
            to: root.max
            value: root.current
            enabled: root.enabled
            stepSize: root.divisions > 0 ? (root.max - root.min) / root.divisions : 0
            snapMode: root.divisions > 0 ? Slider.SnapAlways : Slider.NoSnap
            onMoved: {
                // Snapped positions are turned back into values in floating point; a stepped slider
                // reports exact multiples of its step.
                const moved = stepSize > 0 ? root.min + Math.round((value - root.min) / stepSize) * stepSize : value
                root.current = moved
                root.changed(moved)
            }

            // Arrows move by one step (one unit when continuous), Page Up/Down by ten, Home/End to the
            // ends; each key press is a movement like a drag.
            function stepBy(steps) {
                const unit = stepSize > 0 ? stepSize : 1
                let next = Math.min(root.max, Math.max(root.min, root.current + steps * unit))
                if (stepSize > 0)
                    next = root.min + Math.round((next - root.min) / unit) * unit
                if (next === root.current)
                    return
                root.current = next
                root.changed(next)
            }
            Keys.onPressed: (event) => {
                if (!enabled)
                    return
                const right = mirrored ? -1 : 1
                switch (event.key) {
                case Qt.Key_Right: stepBy(right); break
                case Qt.Key_Left: stepBy(-right); break
                case Qt.Key_Up: stepBy(1); break
                case Qt.Key_Down: stepBy(-1); break
                case Qt.Key_PageUp: stepBy(10); break
                case Qt.Key_PageDown: stepBy(-10); break
                case Qt.Key_Home: stepBy(-(root.max - root.min)); break
                case Qt.Key_End: stepBy(root.max - root.min); break
                default: return
                }
                event.accepted = true
            }

            // A plain thumb: no highlight halo around it.
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + (slider.availableHeight - height) / 2
                implicitWidth: 16
                implicitHeight: 16
                radius: 8
                color: slider.enabled ? slider.Material.accentColor : slider.Material.sliderDisabledColor

                // The value bubble.
                Rectangle {
                    visible: slider.pressed
                    anchors.bottom: parent.top
                    anchors.bottomMargin: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.max(28, bubbleText.implicitWidth + 12)
                    height: 24
                    radius: 12
                    color: slider.Material.accentColor

                    Label {
                        id: bubbleText
                        anchors.centerIn: parent
                        text: Math.trunc(slider.value)
                        color: Style.textOnAccent
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
