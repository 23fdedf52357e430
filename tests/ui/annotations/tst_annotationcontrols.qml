import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The annotation chips and option sheets with the drawing layer's item, driven by the mouse and keys.
Item {
    id: root
    width: 1280
    height: 850

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    OverlayHost {
        id: host
        anchors.fill: parent
    }

    Component {
        id: stripComponent
        AnnotationControls { width: root.width }
    }

    // The drawing layer as the editor lays it: a 1000 x 1000 canvas shown at 500 x 500.
    Component {
        id: layerComponent
        AnnotationLayerItem {
            x: 100
            y: 300
            width: 500
            height: 500
            canvasSize: Qt.size(1000, 1000)
            active: true
        }
    }

    Component {
        id: editorComponent
        Editor { anchors.fill: parent }
    }

    TestCase {
        name: "AnnotationControls"
        when: windowShown

        readonly property var controller: AnnotationControlsController
        property var strip: null
        property var layerItem: null

        function init() {
            TestSupport.resetState()
            strip = createTemporaryObject(stripComponent, root)
            layerItem = createTemporaryObject(layerComponent, root)
            waitForRendering(strip)
        }

        function cleanup() {
            if (host.sheet)
                host.sheet.close()
            tryCompare(host, "sheet", null)
        }

        function chip(name) {
            const found = findChild(strip, name + "Chip")
            verify(found !== null, name)
            return found
        }

        function tap(item, x, y) {
            wait(30)
            if (x === undefined)
                mouseClick(item)
            else
                mouseClick(item, x, y)
        }

        function dragOnLayer(x1, y1, x2, y2) {
            mousePress(layerItem, x1, y1)
            mouseMove(layerItem, (x1 + x2) / 2, (y1 + y2) / 2)
            mouseMove(layerItem, x2, y2)
            mouseRelease(layerItem, x2, y2)
        }

        function openedSheet(name) {
            tap(chip(name))
            tryVerify(() => host.sheet !== null && host.sheet.opened)
            return host.sheet
        }

        function inSheet(objectName) {
            const found = findChild(host.sheet.contentItem, objectName)
            verify(found !== null, objectName)
            return found
        }

        function closeSheet() {
            host.sheet.close()
            tryCompare(host, "sheet", null)
        }

        function test_chipsInOrder() {
            const names = ["draw", "text", "shape", "eraser", "undo", "redo"]
            const labels = ["Draw", "Text", "Shape", "Eraser", "Undo", "Redo"]
            let x = -1
            for (let i = 0; i < names.length; ++i) {
                const c = chip(names[i])
                compare(c.label, labels[i])
                compare(c.iconSize, 20)
                const at = c.mapToItem(strip, 0, 0).x
                verify(at > x, names[i])
                x = at
            }
            compare(findChild(strip, "removeChip").label, "Remove")
        }

        function test_toolChipsInertBeforeAnImport() {
            for (const name of ["draw", "text", "shape", "eraser"]) {
                compare(chip(name).enabled, false, name)
                compare(chip(name).opacity, 0.5, name)
                tap(chip(name))
            }
            compare(host.sheet, null)
            compare(controller.freestyleMode, AnnotationControlsController.None)
            compare(chip("undo").enabled, false)
            compare(chip("redo").enabled, false)
            // Undo and Redo still follow the histories.
            controller.setShape("rectangle")
            dragOnLayer(50, 50, 200, 150)
            compare(controller.painter.objectCount, 1)
            compare(chip("undo").enabled, true)
            tap(chip("undo"))
            compare(controller.painter.objectCount, 0)
            compare(chip("redo").enabled, true)
            compare(chip("undo").enabled, false)
        }

        function test_removeOnlyWhileSelected() {
            TestSupport.setImported()
            const remove = findChild(strip, "removeChip")
            controller.setShape("rectangle")
            dragOnLayer(50, 50, 200, 150)
            compare(remove.visible, false)
            // A click on the rectangle's left edge selects it.
            tap(layerItem, 50, 100)
            compare(remove.visible, true)
            tap(remove)
            compare(controller.painter.objectCount, 0)
            compare(remove.visible, false)
            // Removing is a step of its own.
            tap(chip("undo"))
            compare(controller.painter.objectCount, 1)
        }

        function test_noneAfterOneRectangle() {
            TestSupport.setImported()
            openedSheet("shape")
            compare(host.sheet.title, "Shape Options")
            tap(inSheet("shapeSegment_rectangle"))
            compare(controller.shapeKind, "rectangle")
            verify(inSheet("shapeSegment_rectangle").selected)
            closeSheet()
            dragOnLayer(50, 50, 200, 150)
            compare(controller.painter.objectCount, 1)
            compare(controller.shapeKind, "")
            openedSheet("shape")
            verify(inSheet("shapeSegment_none").selected)
            verify(!inSheet("shapeSegment_rectangle").selected)
            closeSheet()
            dragOnLayer(250, 250, 400, 400)
            compare(controller.painter.objectCount, 1)
        }

        function test_shapeSheetChangesOnePartOfThePaint() {
            TestSupport.setImported()
            openedSheet("shape")
            tap(inSheet("fillSwitch"))
            compare(controller.shapeFilled, true)
            // The values after a reset (each test starts from one): the shape colour is amber 400.
            compare(controller.shapeColor, Qt.color("#ffca28"))
            compare(controller.shapeStrokeWidth, 10)
        }

        function test_importClearsAndDisablesUndo() {
            TestSupport.setImported()
            controller.setShape("oval")
            dragOnLayer(50, 50, 200, 150)
            compare(chip("undo").enabled, true)
            MediaController.importDemo()
            tryVerify(() => EditorController.mediaSize.width === 1600, 10000)
            tryCompare(EditorController.session, "isImporting", false)
            compare(controller.painter.objectCount, 0)
            compare(chip("undo").enabled, false)
            compare(chip("redo").enabled, false)
        }

        function test_tabChangeStopsDrawing() {
            TestSupport.setImported()
            MainScreenController.chooseTab(4, true)
            openedSheet("draw")
            compare(host.sheet.title, "Brush Options")
            verify(inSheet("freestyleColorRow").visible)
            closeSheet()
            compare(controller.freestyleMode, AnnotationControlsController.Draw)
            dragOnLayer(50, 50, 200, 150)
            compare(controller.painter.objectCount, 1)
            MainScreenController.chooseTab(1, true)
            dragOnLayer(50, 250, 200, 350)
            compare(controller.painter.objectCount, 1)
            // The sheet keeps showing what was chosen.
            compare(controller.freestyleMode, AnnotationControlsController.Draw)
        }

        // An option sheet takes the keyboard when it opens: Escape closes it, and the choice stays.
        function test_escapeClosesTheSheet() {
            TestSupport.setImported()
            openedSheet("draw")
            tryVerify(() => host.sheet.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(host, "sheet", null)
            compare(controller.freestyleMode, AnnotationControlsController.Draw)
        }

        function test_eraserSheetHasOnlyTheStroke() {
            TestSupport.setImported()
            openedSheet("eraser")
            compare(host.sheet.title, "Eraser Options")
            compare(inSheet("freestyleColorRow").visible, false)
            verify(inSheet("strokeSlider").visible)
            compare(controller.freestyleMode, AnnotationControlsController.Erase)
        }

        function test_addTextThenType() {
            TestSupport.setImported()
            openedSheet("text")
            compare(host.sheet.title, "Text Options")
            const add = findChild(host.sheet.contentItem, "addTextButton")
            verify(add !== null)
            tap(add)
            tryCompare(host, "sheet", null)
            verify(controller.painter.editingText)
            compare(controller.painter.objectCount, 1)
            tryVerify(() => layerItem.activeFocus)
            keyClick(Qt.Key_H)
            keyClick(Qt.Key_I)
            keyClick(Qt.Key_Escape)
            verify(!controller.painter.editingText)
            compare(controller.painter.objectCount, 1)
            // The text and its typing are one step.
            tap(chip("undo"))
            compare(controller.painter.objectCount, 0)
        }

        function test_weightMenuMarksTheCurrentWeight() {
            TestSupport.setImported()
            openedSheet("text")
            const button = inSheet("fontWeightButton")
            compare(button.name, "w700")
            tap(button)
            tryVerify(() => button.menu.opened)
            compare(button.menu.count, 9)
            compare(button.menu.itemAt(0).text, "Weight: w100")
            verify(button.menu.entries[6].selected)
            verify(!button.menu.entries[0].selected)
            tap(button.menu.itemAt(0))
            compare(button.name, "w100")
            compare(controller.textFontWeight, 100)
        }

        function test_editorLayerTakesThePointerOnlyOnTheAnnotationsTab() {
            TestSupport.setImported()
            const editor = createTemporaryObject(editorComponent, root)
            const item = findChild(editor, "annotationLayer")
            verify(item !== null)
            compare(item.active, false)
            EditorController.session.activeTab = EditorSession.Annotations
            compare(item.active, true)
            EditorController.session.activeTab = EditorSession.Filters
            compare(item.active, false)
        }
    }
}
