import QtQuick
import QtQuick.Controls

// Holds one control and says why it is off: while the control is disabled and `reason` is set, hovering
// it shows the reason as a tooltip (a disabled control receives no hover of its own). Layout properties
// go on the ReasonTip, not on the control. The control carries the reason as its Accessible.description
// too, for readers that cannot hover.
Item {
    id: root

    property string reason
    readonly property Item control: children.length > 0 ? children[0] : null
    readonly property bool explaining: control !== null && !control.enabled && reason !== ""

    implicitWidth: control ? control.implicitWidth : 0
    implicitHeight: control ? control.implicitHeight : 0

    // The control fills the holder, so a layout sizes both as one.
    onControlChanged: {
        if (!control)
            return
        control.anchors.fill = root
        control.Accessible.description = Qt.binding(() => root.reason)
    }

    HoverHandler {
        id: hover
        enabled: root.explaining
    }

    ToolTip.visible: root.explaining && hover.hovered
    ToolTip.text: root.reason
    ToolTip.delay: 300
}
