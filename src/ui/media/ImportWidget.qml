import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Vellumo

// The panel on the empty editor: a title, a line that says how to begin, and on wide desktop windows a
// drop zone (tap to pick a file; its text changes while a file is dragged over the editor) with the
// screenshot hotkey below; on phones and narrow windows a round import button instead. The shimmer and
// the shake only draw the eye.
Column {
    id: root
    objectName: "importWidget"

    readonly property bool wide: !Utils.isSmallScreen
    readonly property bool desktop: Utils.isDesktop()
    readonly property color grey: Style.mutedText

    spacing: 16
    width: Math.min(parent ? parent.width - 40 : 560, 560)

    // Every three seconds the shimmers sweep together. One timer starts them: looped animations with
    // pauses (or out of step with each other) would keep the window redrawing all the time.
    signal shimmer()
    Timer {
        interval: 3000
        repeat: true
        triggeredOnStart: true
        running: root.visible
        onTriggered: root.shimmer()
    }

    // The title, painted with the pink-to-blue gradient, with a light sweeping across it.
    Item {
        id: titleBox
        anchors.horizontalCenter: parent.horizontalCenter
        width: title.implicitWidth
        height: title.implicitHeight
        clip: true

        GradientWidget {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Style.titleGradientStart }
                GradientStop { position: 1; color: Style.titleGradientEnd }
            }
            Text {
                id: title
                objectName: "importTitle"
                text: Tr.t("import_image", Tr.revision)
                font.family: "Raleway"
                font.bold: true
                font.pixelSize: root.wide ? 40 : 32
            }
        }
        // The light crosses the letters only.
        Item {
            id: titleShine
            anchors.fill: parent
            visible: false
            Shimmer {
                anchors.fill: parent
                strength: 0.55
            }
        }
        Text {
            id: titleMask
            visible: false
            text: title.text
            font: title.font
        }
        OpacityMask {
            anchors.fill: parent
            source: titleShine
            maskSource: titleMask
        }
    }

    Label {
        objectName: "importHint"
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: root.grey
        font.bold: true
        text: Utils.isMobile() ? Tr.t("get_started_import_mobile", Tr.revision) : Tr.t("get_started_import", Tr.revision)
    }

    // The drop zone: a dashed rounded rectangle (dash 10, gap 10, stroke 3, radius 15, grey at half
    // opacity) holding an icon and the drag text.
    Item {
        id: dropZone
        objectName: "importDropZone"
        visible: root.desktop && root.wide
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        height: 220

        Shape {
            anchors.fill: parent
            opacity: 0.5
            ShapePath {
                id: zonePath
                readonly property real r: 15
                readonly property real w: dropZone.width - 3
                readonly property real h: dropZone.height - 3
                strokeColor: root.grey
                strokeWidth: 3
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [10 / 3, 10 / 3] // in units of the stroke width
                startX: 1.5 + r
                startY: 1.5
                PathLine { x: 1.5 + zonePath.w - zonePath.r; y: 1.5 }
                PathArc { x: 1.5 + zonePath.w; y: 1.5 + zonePath.r; radiusX: zonePath.r; radiusY: zonePath.r }
                PathLine { x: 1.5 + zonePath.w; y: 1.5 + zonePath.h - zonePath.r }
                PathArc { x: 1.5 + zonePath.w - zonePath.r; y: 1.5 + zonePath.h; radiusX: zonePath.r; radiusY: zonePath.r }
                PathLine { x: 1.5 + zonePath.r; y: 1.5 + zonePath.h }
                PathArc { x: 1.5; y: 1.5 + zonePath.h - zonePath.r; radiusX: zonePath.r; radiusY: zonePath.r }
                PathLine { x: 1.5; y: 1.5 + zonePath.r }
                PathArc { x: 1.5 + zonePath.r; y: 1.5; radiusX: zonePath.r; radiusY: zonePath.r }
            }
        }

        Item {
            anchors.fill: parent
            anchors.margins: 3
            clip: true
            Shimmer {
                anchors.fill: parent
                color: Material.color(Material.Purple)
                strength: 0.18
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 12
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "add_photo_alternate"
                size: 72
                color: root.grey
            }
            Label {
                objectName: "importDropText"
                anchors.horizontalCenter: parent.horizontalCenter
                color: root.grey
                font.pixelSize: 16
                text: EditorController.session.isDragging ? Tr.t("drag_drop_image_hover", Tr.revision)
                                                  : Tr.t("drag_drop_image", Tr.revision)
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: MediaController.importMedia()
        }
    }

    // Phones and narrow windows: one round button.
    RoundButton {
        id: importButton
        objectName: "importButton"
        visible: !dropZone.visible
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        highlighted: true
        onClicked: MediaController.importMedia()
        contentItem: Icon {
            name: "file_upload"
            size: 28
            color: Style.textOnAccent
        }
        transform: Rotation {
            id: shake
            origin.x: importButton.width / 2
            origin.y: importButton.height / 2
        }
        SequentialAnimation {
            id: shaking
            NumberAnimation { target: shake; property: "angle"; to: 12; duration: 80 }
            NumberAnimation { target: shake; property: "angle"; to: -12; duration: 120 }
            NumberAnimation { target: shake; property: "angle"; to: 8; duration: 100 }
            NumberAnimation { target: shake; property: "angle"; to: 0; duration: 100 }
        }
        // Started by a timer rather than looped with a pause, so nothing is redrawn between shakes.
        Timer {
            interval: 2800
            repeat: true
            running: importButton.visible && root.visible
            onTriggered: shaking.restart()
        }
    }

    Label {
        objectName: "importHotkey"
        // Only a hotkey the desktop took is offered.
        visible: root.desktop && AppService.hotkeysWork
        anchors.horizontalCenter: parent.horizontalCenter
        color: root.grey
        text: Tr.t("or_take_a_screenshot", Tr.revision) + " " + Actions.capturePortion.hotkey
    }

    // A band of light crossing the item when the panel's timer says so.
    component Shimmer: Item {
        id: shimmer
        property color color: "white"
        property real strength: 0.6

        Connections {
            target: root
            function onShimmer() { sweep.restart() }
        }
        NumberAnimation {
            id: sweep
            target: band
            property: "x"
            from: -band.width * 1.5
            to: shimmer.width + band.width / 2
            duration: 1200
            easing.type: Easing.InOutQuad
        }

        Rectangle {
            id: band
            width: Math.max(40, shimmer.width * 0.35)
            height: shimmer.height * 2
            y: -shimmer.height / 2
            rotation: 20
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(shimmer.color.r, shimmer.color.g, shimmer.color.b, shimmer.strength) }
                GradientStop { position: 1; color: "transparent" }
            }
            x: -width * 1.5
        }
    }
}
