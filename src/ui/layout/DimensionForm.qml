import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The canvas's custom size: width x height fields, the current aspect ratio, and the size error.
Column {
    id: form

    readonly property var editor: EditorController
    readonly property var session: EditorController.session
    readonly property alias widthField: widthField
    readonly property alias heightField: heightField

    spacing: 6

    Row {
        spacing: 8
        DimensionField {
            id: widthField
            objectName: "widthField"
            placeholderText: "1920"
            fieldText: form.session.canvasWidthController
            onEdited: (text) => form.session.canvasWidthController = text
            onSubmitted: (text) => LayoutController.submitWidth(text)
        }
        Label {
            text: "x"
            color: Style.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        DimensionField {
            id: heightField
            objectName: "heightField"
            placeholderText: "1080"
            fieldText: form.session.canvasHeightController
            onEdited: (text) => form.session.canvasHeightController = text
            onSubmitted: (text) => LayoutController.submitHeight(text)
        }
    }

    Label {
        objectName: "aspectRatio"
        text: Tr.tw("aspect_ratio_value", { "w1": form.editor.canvasSize.height > 0
                    ? Tr.number(form.editor.canvasSize.width / form.editor.canvasSize.height, 2, Tr.revision) : "" }, Tr.revision)
        color: Style.secondaryText
        font.pixelSize: 12
    }

    Label {
        objectName: "sizeError"
        visible: text !== ""
        text: form.session.canvasSizeError
        color: Material.color(Material.Red, Material.ShadeA200)
        font.pixelSize: 12
        width: form.width
        wrapMode: Text.WordWrap
    }
}
