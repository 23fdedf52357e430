import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vellumo

// The welcome screen's carousel: the sample designs, each on a white card over a rounded gradient or
// photo, 90 % of the width per slide with the centre one enlarged. It plays by itself (4 s a slide,
// 0.8 s fast-out-slow-in transitions, endlessly) and stops while it is touched or moved by hand.
PathView {
    id: view

    property var slides: []
    readonly property bool narrow: Utils.isSmallScreen
    readonly property real slideWidth: width * 0.9
    // Slides sit a little more than a slide apart, so that at rest the shrunken neighbours lie wholly
    // outside the view instead of leaving a hairline of their edge at its sides.
    readonly property real spacing: slideWidth + 16
    property bool autoPlay: true

    objectName: "welcomeCarousel"
    model: slides
    clip: true
    pathItemCount: 3
    preferredHighlightBegin: 0.5
    preferredHighlightEnd: 0.5
    highlightRangeMode: PathView.StrictlyEnforceRange
    highlightMoveDuration: 800
    snapMode: PathView.SnapOneItem

    path: Path {
        startX: view.width / 2 - view.spacing * 1.5
        startY: view.height / 2
        PathAttribute { name: "itemScale"; value: 0.85 }
        PathLine { x: view.width / 2; y: view.height / 2 }
        PathAttribute { name: "itemScale"; value: 1.0 }
        PathLine { x: view.width / 2 + view.spacing * 1.5; y: view.height / 2 }
        PathAttribute { name: "itemScale"; value: 0.85 }
    }

    // Material's fast-out-slow-in curve.
    NumberAnimation {
        id: advance
        target: view
        property: "offset"
        duration: 800
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0]
        onStopped: view.offset = ((view.offset % view.count) + view.count) % view.count
    }

    Timer {
        id: autoPlayTimer
        objectName: "carouselTimer"
        interval: 4000
        repeat: true
        running: view.autoPlay && view.visible && !view.moving && !view.dragging && !touch.active
                 && !advance.running && view.count > 1
        onTriggered: {
            advance.from = view.offset
            advance.to = Math.round(view.offset) - 1
            advance.start()
        }
    }

    // Presses are only watched (a passive grab), never taken: the view still gets the drag.
    PointHandler {
        id: touch
    }

    delegate: Item {
        id: slide

        required property var modelData
        width: view.slideWidth
        height: view.height
        scale: PathView.itemScale !== undefined ? PathView.itemScale : 1
        z: PathView.isCurrentItem ? 1 : 0
        objectName: "slide:" + modelData.name

        Rectangle {
            id: mask
            anchors.fill: parent
            anchors.margins: 4
            radius: 20
            visible: false
        }

        LinearGradient {
            anchors.fill: mask
            visible: slide.modelData.photo === ""
            source: mask
            start: Qt.point(0, height)
            end: Qt.point(width, 0)
            gradient: Gradient {
                GradientStop { position: 0; color: slide.modelData.gradientStart || "transparent" }
                GradientStop { position: 1; color: slide.modelData.gradientEnd || "transparent" }
            }
        }

        Image {
            id: photo
            anchors.fill: mask
            visible: false
            source: slide.modelData.photo
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 1280
        }
        OpacityMask {
            anchors.fill: mask
            visible: slide.modelData.photo !== ""
            source: photo
            maskSource: mask
        }

        Item {
            id: inset
            anchors.fill: mask
            anchors.margins: view.narrow ? 30 : 50

            Rectangle {
                id: card
                readonly property real fit: Math.min((inset.width - 60) / Math.max(1, sample.implicitWidth),
                                                     (inset.height - 60) / Math.max(1, sample.implicitHeight))
                anchors.centerIn: parent
                width: sample.implicitWidth * fit + 60
                height: sample.implicitHeight * fit + 60
                radius: 50
                color: Style.sampleCard
                layer.enabled: true
                layer.effect: DropShadow {
                    verticalOffset: 5
                    radius: 10
                    samples: 21
                    spread: 0.1
                    color: Style.cardShadow
                    transparentBorder: true
                }

                Image {
                    id: sample
                    anchors.fill: parent
                    anchors.margins: 30
                    source: slide.modelData.image
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }
        }
    }
}
