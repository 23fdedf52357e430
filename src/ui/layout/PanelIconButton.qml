import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A small icon button of the layout panels with a tooltip; Space or Enter presses it.
ToolButton {
    id: button

    property string iconName
    property string tooltip

    implicitWidth: 36
    implicitHeight: 36
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Icon {
        name: button.iconName
        size: 20
    }

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.delay: 500
}
