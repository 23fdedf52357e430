import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo

// Paints its child (a text or an icon) filled with a linear gradient laid across the child's own bounds.
// start and end are alignments (-1 to 1 on each axis), left to right by default.
Item {
    id: root

    property Gradient gradient: Gradient {
        GradientStop { position: 0; color: Style.logoGradientStart }
        GradientStop { position: 1; color: Style.logoGradientEnd }
    }
    property point begin: Qt.point(-1, 0)
    property point end: Qt.point(1, 0)
    default property alias child: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        visible: false
    }

    LinearGradient {
        anchors.fill: parent
        source: holder
        gradient: root.gradient
        start: Qt.point((root.begin.x + 1) / 2 * width, (root.begin.y + 1) / 2 * height)
        end: Qt.point((root.end.x + 1) / 2 * width, (root.end.y + 1) / 2 * height)
    }
}
