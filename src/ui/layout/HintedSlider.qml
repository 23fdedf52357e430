import QtQuick
import QtQuick.Controls
import Vellumo

// A CustomSlider that shows a tooltip while the pointer is over it, even while the slider is disabled
// (which is when the media panel explains why).
Item {
    id: root

    property alias label: inner.label
    property alias min: inner.min
    property alias max: inner.max
    property alias value: inner.value
    property alias divisions: inner.divisions
    property alias isPercent: inner.isPercent
    property bool sliderEnabled: true
    property string tooltip
    readonly property alias slider: inner.slider
    readonly property alias titleText: inner.titleText

    signal changed(real value)

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    CustomSlider {
        id: inner
        width: root.width
        enabled: root.sliderEnabled
        onChanged: (value) => root.changed(value)
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
    }

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hover.containsMouse
    ToolTip.delay: 300
}
