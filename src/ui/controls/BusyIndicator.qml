import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Controls.Material

// A circular progress indicator in the given colour, centred with padding around it (35 x 35 with 20 of
// padding unless told otherwise; the app bar's spinners are 20 x 20).
Item {
    id: root

    property color color: Material.accentColor
    property real size: 35
    property real padding: 20

    implicitWidth: size + 2 * padding
    implicitHeight: size + 2 * padding

    QQC.BusyIndicator {
        anchors.centerIn: parent
        width: root.size
        height: root.size
        padding: 0
        running: root.visible
        Material.accent: root.color
    }
}
