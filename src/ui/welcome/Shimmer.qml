import QtQuick
import Qt5Compat.GraphicalEffects

// A band of light that sweeps across its child (masked by the child's own pixels), for `duration` ms, then
// rests for `pause` ms, for as long as it is running.
Item {
    id: root

    property int duration: 2000
    property int pause: 0
    property bool running: visible
    property color highlight: Qt.rgba(1, 1, 1, 0.55)
    default property alias child: holder.data
    // 0 to 1 while the band crosses; kept as a property so tests and screenshots can stop it anywhere.
    property real progress: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
    }

    Item {
        id: band
        anchors.fill: parent
        visible: false
        LinearGradient {
            anchors.fill: parent
            start: Qt.point((root.progress * 2 - 0.6) * width, 0)
            end: Qt.point((root.progress * 2 - 0.2) * width, height)
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 0.5; color: root.highlight }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
    }

    OpacityMask {
        anchors.fill: parent
        source: band
        maskSource: holder
    }

    // Without a pause the sweep simply loops. With one, a timer starts each sweep, so that nothing is
    // redrawn while the band rests.
    NumberAnimation {
        id: sweep
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
        loops: root.pause > 0 ? 1 : Animation.Infinite
        running: root.running && root.pause <= 0
    }
    Timer {
        interval: root.duration + root.pause
        repeat: true
        triggeredOnStart: true
        running: root.running && root.pause > 0
        onTriggered: sweep.restart()
    }
}
