import QtQuick

// Wraps a child so that, while `animate` is set, it fades in from 0 to 1 and slides from startOffset to
// its place over 300 ms (linear) after `delay` ms. The animated values are opacity, translationX and
// translationY. Without `animate` the child shows unchanged.
Item {
    id: root

    property bool animate: true
    property int delay: 0
    property point startOffset: Qt.point(0, 0)
    default property alias child: holder.data

    readonly property alias opacityValue: holder.opacity
    readonly property alias translationX: shift.x
    readonly property alias translationY: shift.y

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.animate ? 0 : 1
        transform: Translate {
            id: shift
            x: root.animate ? root.startOffset.x : 0
            y: root.animate ? root.startOffset.y : 0
        }
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => holder.width)
        }
    }

    SequentialAnimation {
        running: root.animate
        PauseAnimation { duration: root.delay }
        ParallelAnimation {
            NumberAnimation { target: holder; property: "opacity"; to: 1; duration: 300; easing.type: Easing.Linear }
            NumberAnimation { target: shift; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: 300; easing.type: Easing.Linear }
        }
    }
}
