import QtQuick
import Vellumo

// The central area of the main screen: the canvas of the design, fitted into the area less a 20-pixel
// inset on the left, right and bottom, shown only while there is a background; the drop target for
// image files; and, while there is no image, the import panel (or a progress indicator during an
// import). Over the canvas lies the drawing layer of the annotations. Pan and pinch-zoom of the view are
// available on narrow windows only.
Item {
    id: editor
    objectName: "editor"

    readonly property real inset: 20
    readonly property bool annotating: EditorController.session.activeTab === EditorSession.Annotations
                                       && EditorController.hasBackground

    // Undo and redo of the drawing layer, while its tab is open.
    Shortcut {
        objectName: "annotationUndoShortcut"
        sequences: ["Ctrl+Z"]
        enabled: editor.annotating
        onActivated: AnnotationControlsController.undo()
    }
    Shortcut {
        objectName: "annotationRedoShortcut"
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: editor.annotating
        onActivated: AnnotationControlsController.redo()
    }

    // The interactive view: it clips to its bounds, and on narrow windows pans and pinch-zooms its
    // content through the session's view transform.
    Item {
        id: view
        objectName: "editorView"
        anchors.fill: parent
        clip: true

        CanvasItem {
            id: canvas
            objectName: "canvas"
            anchors.fill: parent
            visible: EditorController.hasBackground
            fitArea: Qt.rect(editor.inset, 0, Math.max(0, width - 2 * editor.inset), Math.max(0, height - editor.inset))
            interactive: Utils.isSmallScreen
            drawing: editor.annotating
        }

        // The drawing layer over the canvas: it takes the pointer and the keys only while the annotations
        // tab is open; otherwise presses reach the canvas below.
        AnnotationLayerItem {
            id: annotationLayer
            objectName: "annotationLayer"
            visible: canvas.visible
            x: canvas.canvasRect.x
            y: canvas.canvasRect.y
            width: canvas.canvasRect.width
            height: canvas.canvasRect.height
            canvasSize: EditorController.canvasSize
            active: editor.annotating
        }

        DragHandler {
            id: panHandler
            target: null
            // While drawing, one finger draws; the view then moves by pinch and wheel.
            enabled: canvas.interactive && !canvas.drawing && canvas.visible
            property vector2d last: Qt.vector2d(0, 0)
            onActiveChanged: last = Qt.vector2d(0, 0)
            onTranslationChanged: {
                if (!active)
                    return
                canvas.panBy(translation.x - last.x, translation.y - last.y)
                last = translation
            }
        }

        PinchHandler {
            id: pinchHandler
            target: null
            enabled: (canvas.interactive || canvas.drawing) && canvas.visible
            property real last: 1
            onActiveChanged: last = 1
            onActiveScaleChanged: {
                if (!active)
                    return
                canvas.zoomBy(activeScale / last, centroid.position)
                last = activeScale
            }
        }

        // The drawing view's zoom (1 to 5 times) while drawing: Ctrl + wheel about the pointer, the wheel
        // pans (Shift: sideways), and Ctrl+plus / Ctrl+minus / Ctrl+0 from the keyboard. A one-finger drag
        // stays with the drawing layer.
        WheelHandler {
            objectName: "drawingZoomWheel"
            target: null
            enabled: canvas.drawing && canvas.visible
            acceptedModifiers: Qt.ControlModifier
            property real last: 0
            onActiveChanged: last = rotation
            onRotationChanged: {
                canvas.zoomBy(Math.pow(1.25, (rotation - last) / 15), point.position)
                last = rotation
            }
        }
        WheelHandler {
            objectName: "drawingPanWheel"
            target: null
            enabled: canvas.drawing && canvas.visible
            acceptedModifiers: Qt.NoModifier
            orientation: Qt.Vertical
            property real last: 0
            onActiveChanged: last = rotation
            onRotationChanged: {
                canvas.panBy(0, (rotation - last) * 4)
                last = rotation
            }
        }
        WheelHandler {
            objectName: "drawingSidewaysWheel"
            target: null
            enabled: canvas.drawing && canvas.visible
            acceptedModifiers: Qt.ShiftModifier
            property real last: 0
            onActiveChanged: last = rotation
            onRotationChanged: {
                canvas.panBy((rotation - last) * 4, 0)
                last = rotation
            }
        }
    }

    Shortcut {
        objectName: "drawingZoomInShortcut"
        sequences: ["Ctrl++", "Ctrl+="]
        enabled: editor.annotating
        onActivated: canvas.zoomBy(1.25, Qt.point(view.width / 2, view.height / 2))
    }
    Shortcut {
        objectName: "drawingZoomOutShortcut"
        sequences: ["Ctrl+-"]
        enabled: editor.annotating
        onActivated: canvas.zoomBy(0.8, Qt.point(view.width / 2, view.height / 2))
    }
    Shortcut {
        objectName: "drawingZoomResetShortcut"
        sequences: ["Ctrl+0"]
        enabled: editor.annotating
        onActivated: canvas.resetView()
    }

    // The import overlay: the import panel while there is no image, a progress indicator during an import.
    Loader {
        id: importPanel
        objectName: "importPanel"
        anchors.centerIn: parent
        // The panel takes the width it would choose itself (its own width follows its parent, the
        // loader, which would otherwise follow the panel).
        width: Math.min(editor.width - 40, 560)
        active: !EditorController.hasMedia && !EditorController.session.isImporting
        source: active ? Navigator.componentUrl("ImportWidget") : ""
    }

    BusyIndicator {
        objectName: "importProgress"
        anchors.centerIn: parent
        visible: EditorController.session.isImporting
    }

    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        onEntered: drag => {
            EditorController.session.isDragging = true
            drag.accept(Qt.CopyAction)
        }
        onExited: EditorController.session.isDragging = false
        onDropped: drop => {
            EditorController.session.isDragging = false
            if (drop.hasUrls) {
                drop.accept(Qt.CopyAction)
                MediaController.droppedImage(drop.urls)
            }
        }
    }
}
