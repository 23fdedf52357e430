import QtQuick
import QtQuick.Controls
import Vellumo

// The annotation tools: a scrolling row of chips. Draw, Text, Shape and Eraser start a tool and open its
// options sheet; they act only while the design has an image and a background. Undo and Redo follow the
// drawing layer's histories; Remove is there only while an object is selected.
Flickable {
    id: strip

    readonly property var controller: AnnotationControlsController
    readonly property bool ready: EditorController.hasBackground && EditorController.hasMedia

    function openSheet(component, titleKey, action) {
        UIUtils.showControlsSheet(component, Tr.t(titleKey, Tr.revision), action, 400)
    }

    objectName: "annotationControls"
    implicitHeight: 50
    height: 50
    contentWidth: chips.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    StripScroll {
        flickable: strip
        fadeColor: Style.panelCard
    }

    Row {
        id: chips
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Repeater {
            model: [
                { name: "draw", icon: "brush" },
                { name: "text", icon: "text_fields" },
                { name: "shape", icon: "category" },
                { name: "eraser", icon: "auto_fix_normal" },
                { name: "undo", icon: "undo" },
                { name: "redo", icon: "redo" }
            ]
            delegate: ListItemAnimation {
                id: entry
                required property var modelData
                required property int index
                animate: Utils.isSmallScreen
                delay: index * 50
                startOffset: Qt.point(50, 0)
                width: chip.implicitWidth
                height: chip.implicitHeight
                LayoutChip {
                    id: chip
                    objectName: entry.modelData.name + "Chip"
                    label: Tr.t(entry.modelData.name, Tr.revision)
                    iconName: entry.modelData.icon
                    iconSize: 20
                    enabled: entry.modelData.name === "undo" ? strip.controller.undoAvailable
                           : entry.modelData.name === "redo" ? strip.controller.redoAvailable
                           : strip.ready
                    onClicked: strip.act(entry.modelData.name)
                }
            }
        }

        LayoutChip {
            objectName: "removeChip"
            label: Tr.t("remove", Tr.revision)
            iconName: "delete"
            iconSize: 20
            visible: strip.controller.selectedObject !== undefined && strip.controller.selectedObject !== null
            onClicked: strip.controller.removeSelected()
        }
    }

    function act(name) {
        const c = controller
        switch (name) {
        case "draw":
            c.setFreestyleMode(AnnotationControlsController.Draw)
            c.setMode("freestyle")
            openSheet(freestyleSheet, "brush_options", null)
            break
        case "text":
            c.setMode("text")
            openSheet(textSheet, "text_options", addTextAction)
            break
        case "shape":
            c.setMode("shape")
            openSheet(shapeSheet, "shape_options", null)
            break
        case "eraser":
            c.setFreestyleMode(AnnotationControlsController.Erase)
            c.setMode("freestyle")
            openSheet(freestyleSheet, "eraser_options", null)
            break
        case "undo":
            c.undo()
            break
        case "redo":
            c.redo()
            break
        }
    }

    Component {
        id: freestyleSheet
        FreestyleControls {}
    }
    Component {
        id: shapeSheet
        ShapeControls {}
    }
    Component {
        id: textSheet
        TextControls {}
    }
    Component {
        id: addTextAction
        Button {
            objectName: "addTextButton"
            // The sheet hands itself over, so that adding the text can close it.
            property var sheet: null
            text: Tr.t("add_text", Tr.revision)
            flat: true
            onClicked: {
                AnnotationControlsController.addText()
                if (sheet)
                    sheet.close()
            }
        }
    }
}
