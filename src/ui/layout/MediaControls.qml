import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The media panel: the image's frame and corners, angle and quarter turns, visibility, scale and
// opacity, its drop shadow and its place on the canvas. Each control writes its design field on every
// movement. Frame and corners are ignored (and their controls disabled) while a device frame is shown.
Column {
    id: panel

    readonly property var editor: EditorController
    readonly property bool ready: EditorController.isReady
    readonly property bool framed: EditorController.deviceFrameEnabled
    readonly property string frameHint: framed ? "Ignored when device frame is active" : ""
    readonly property real half: (width - 10) / 2

    objectName: "mediaControls"
    width: parent ? parent.width : implicitWidth
    spacing: 4

    // 1. Border with its colour | radius.
    Row {
        spacing: 10
        Row {
            width: panel.half
            HintedSlider {
                objectName: "borderSlider"
                width: parent.width - borderColor.width
                label: Tr.t("border", Tr.revision)
                min: 0
                max: 100
                value: panel.editor.mediaBorderWidth
                sliderEnabled: panel.ready && !panel.framed
                tooltip: panel.frameHint
                onChanged: (value) => panel.editor.mediaBorderWidth = value
            }
            ColorButton {
                id: borderColor
                objectName: "borderColorButton"
                anchors.bottom: parent.bottom
                color: panel.editor.mediaBorderColor
                tooltip: Tr.t("border_color", Tr.revision)
                enabled: panel.ready && !panel.framed
                onColorPicked: (c) => panel.editor.mediaBorderColor = c
            }
        }
        HintedSlider {
            objectName: "radiusSlider"
            width: panel.half
            label: Tr.t("radius", Tr.revision)
            min: 0
            max: 100
            value: panel.editor.mediaRadius
            sliderEnabled: panel.ready && !panel.framed
            tooltip: panel.frameHint
            onChanged: (value) => panel.editor.mediaRadius = value
        }
    }

    MenuSeparator { width: panel.width; padding: 0 }

    // 2. Angle with its reset | rotate left, rotate right, hide or show.
    Row {
        spacing: 10
        Row {
            width: panel.half
            CustomSlider {
                objectName: "angleSlider"
                width: parent.width - resetAngle.width
                label: Tr.t("angle", Tr.revision)
                min: -180
                max: 180
                divisions: 90
                value: panel.editor.mediaRotation
                enabled: panel.ready
                onChanged: (value) => panel.editor.mediaRotation = value
            }
            PanelIconButton {
                id: resetAngle
                objectName: "resetAngleButton"
                anchors.bottom: parent.bottom
                iconName: "restart_alt"
                tooltip: Tr.t("reset_angle", Tr.revision)
                enabled: panel.ready
                onClicked: panel.editor.mediaRotation = 0
            }
        }
        Row {
            width: panel.half
            height: parent.height
            spacing: 4
            PanelIconButton {
                objectName: "rotateLeftButton"
                anchors.bottom: parent.bottom
                iconName: "rotate_left"
                tooltip: Tr.t("rotate_left", Tr.revision)
                enabled: panel.editor.hasMedia
                onClicked: LayoutController.turnMedia(-1)
            }
            PanelIconButton {
                objectName: "rotateRightButton"
                anchors.bottom: parent.bottom
                iconName: "rotate_right"
                tooltip: Tr.t("rotate_right", Tr.revision)
                enabled: panel.editor.hasMedia
                onClicked: LayoutController.turnMedia(1)
            }
            PanelIconButton {
                objectName: "visibilityButton"
                anchors.bottom: parent.bottom
                iconName: panel.editor.mediaVisible ? "visibility_off" : "visibility"
                tooltip: Tr.t(panel.editor.mediaVisible ? "hide" : "show", Tr.revision)
                enabled: panel.editor.hasMedia
                onClicked: panel.editor.mediaVisible = !panel.editor.mediaVisible
            }
        }
    }

    MenuSeparator { width: panel.width; padding: 0 }

    // 3. Scale | opacity.
    Row {
        spacing: 10
        CustomSlider {
            objectName: "scaleSlider"
            width: panel.half
            label: Tr.t("scale", Tr.revision)
            min: 25
            max: 95
            isPercent: true
            value: panel.editor.mediaScale
            enabled: panel.ready
            onChanged: (value) => panel.editor.mediaScale = value
        }
        CustomSlider {
            objectName: "opacitySlider"
            width: panel.half
            label: Tr.t("opacity", Tr.revision)
            min: 20
            max: 100
            isPercent: true
            value: panel.editor.mediaOpacity
            enabled: panel.ready
            onChanged: (value) => panel.editor.mediaOpacity = value
        }
    }

    MenuSeparator { width: panel.width; padding: 0 }

    // 4. The shadow.
    DrawerTitle {
        text: Tr.t("shadow", Tr.revision)
    }

    // 5. Shadow opacity with its colour | distance.
    Row {
        spacing: 10
        Row {
            width: panel.half
            CustomSlider {
                objectName: "shadowOpacitySlider"
                width: parent.width - shadowColor.width
                label: Tr.t("opacity", Tr.revision)
                min: 0
                max: 100
                isPercent: true
                value: panel.editor.shadowOpacity
                enabled: panel.ready
                onChanged: (value) => panel.editor.shadowOpacity = value
            }
            ColorButton {
                id: shadowColor
                objectName: "shadowColorButton"
                anchors.bottom: parent.bottom
                color: panel.editor.shadowColor
                tooltip: Tr.t("color", Tr.revision)
                enabled: panel.ready
                onColorPicked: (c) => panel.editor.shadowColor = c
            }
        }
        CustomSlider {
            objectName: "shadowDistanceSlider"
            width: panel.half
            label: Tr.t("distance", Tr.revision)
            min: 0
            max: 200
            value: panel.editor.shadowDistance
            enabled: panel.ready
            onChanged: (value) => panel.editor.shadowDistance = value
        }
    }

    // 6. Spread | blur radius.
    Row {
        spacing: 10
        CustomSlider {
            objectName: "shadowSpreadSlider"
            width: panel.half
            label: Tr.t("spread", Tr.revision)
            min: -20
            max: 100
            value: panel.editor.shadowSpread
            enabled: panel.ready
            onChanged: (value) => panel.editor.shadowSpread = value
        }
        CustomSlider {
            objectName: "shadowBlurSlider"
            width: panel.half
            label: Tr.t("radius", Tr.revision)
            min: 0
            max: 200
            value: panel.editor.shadowBlur
            enabled: panel.ready
            onChanged: (value) => panel.editor.shadowBlur = value
        }
    }

    MenuSeparator { width: panel.width; padding: 0 }

    // 7. and 8. Where the image sits.
    DrawerTitle {
        text: Tr.t("alignment", Tr.revision)
    }

    Flow {
        width: panel.width
        spacing: 5
        Repeater {
            model: LayoutController.mediaAlignmentItems
            delegate: LayoutChip {
                required property var modelData
                objectName: "mediaAlign:" + modelData.name
                iconName: modelData.icon
                tooltip: Tr.t(modelData.name.replace(/[A-Z]/g, (c) => "_" + c.toLowerCase()), Tr.revision)
                enabled: panel.ready
                selected: LayoutController.sameAlignment(panel.editor.mediaAlignment, modelData.alignment)
                onClicked: panel.editor.mediaAlignment = modelData.alignment
            }
        }
    }
}
