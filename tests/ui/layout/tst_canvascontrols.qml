import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The canvas panel: the dimension form's rules and messages, the ratio and Auto chips, the size
// drop-downs, the zoom slider, and the keyboard.
Item {
    id: root
    width: 400
    height: 700

    Binding { target: Utils; property: "windowWidth"; value: 1280 }

    Component {
        id: panelComponent
        CanvasControls { width: 370 }
    }

    TestCase {
        name: "CanvasControls"
        when: windowShown

        property var panel: null

        function init() {
            LayoutTestSupport.resetState()
            panel = createTemporaryObject(panelComponent, root)
            verify(panel)
        }

        function child(name) {
            const found = findChild(panel, name)
            verify(found, name)
            return found
        }

        // Types `text` into a field as the user would (replacing what it holds) and presses Enter.
        function typeAndSubmit(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
            keyClick(Qt.Key_Return)
        }

        function test_everyControlDisabledBeforeAnImport() {
            const names = ["widthField", "heightField", "autoChip", "ratio:4:3", "ratio:3:2", "ratio:16:9",
                           "ratio:1:1", "sizes:Twitter", "sizes:Instagram", "sizes:Reddit"]
            for (const name of names)
                verify(!child(name).enabled, name)
            verify(!child("zoomSlider").slider.enabled)
            LayoutTestSupport.importPicture(800, 600)
            for (const name of names)
                verify(child(name).enabled, name)
            verify(child("zoomSlider").slider.enabled)
        }

        function test_ratioChipKeepsTheWidthAndIsSelected() {
            LayoutTestSupport.importPicture(1920, 1080)
            compare(EditorController.canvasSize, Qt.size(1920, 1440))
            verify(child("ratio:4:3").selected)
            mouseClick(child("ratio:16:9"))
            compare(EditorController.canvasSize, Qt.size(1920, 1080))
            verify(child("ratio:16:9").selected)
            verify(!child("ratio:4:3").selected)
            compare(child("widthField").text, "1920")
            compare(child("heightField").text, "1080")
            compare(child("aspectRatio").text, "Aspect Ratio: 1.78")
            mouseClick(child("ratio:1:1"))
            compare(EditorController.canvasSize, Qt.size(1920, 1920))
            verify(child("ratio:1:1").selected)
        }

        function test_presetIsHighlightedNextTime() {
            LayoutTestSupport.importPicture(1920, 1080)
            const dropdown = child("sizes:Instagram")
            compare(dropdown.ToolTip.text, "Sizes for Instagram")
            mouseClick(dropdown)
            tryVerify(() => dropdown.menu.opened)
            const story = dropdown.menu.itemAt(1)
            compare(story.objectName, "size:ig-story:1")
            verify(!story.current)
            mouseClick(story)
            compare(EditorController.canvasSize, Qt.size(1080, 1920))
            tryVerify(() => !dropdown.menu.visible)
            mouseClick(dropdown)
            tryVerify(() => dropdown.menu.opened)
            verify(dropdown.menu.itemAt(1).current)
            compare(findChild(dropdown.menu.itemAt(1), "sizeName").color, dropdown.Material.primaryColor)
            verify(!dropdown.menu.itemAt(0).current)
            verify(findChild(dropdown.menu.itemAt(0), "sizeName").color !== dropdown.Material.primaryColor)
            dropdown.menu.close()
        }

        function test_typedSizeWithinTheRatioBounds() {
            LayoutTestSupport.importPicture(1920, 1080)
            typeAndSubmit(child("heightField"), "400")
            compare(EditorController.canvasSize, Qt.size(1920, 400))
            typeAndSubmit(child("widthField"), "5000")
            compare(EditorController.session.canvasSizeError, "Too weird of an aspect ratio")
            compare(child("sizeError").text, "Too weird of an aspect ratio")
            verify(child("sizeError").visible)
            compare(EditorController.canvasSize, Qt.size(1920, 400))
            verify(LayoutTestSupport.logLines.indexOf("DimensionForm: ratio: 12.5") >= 0)
            typeAndSubmit(child("widthField"), "4000")
            compare(EditorController.canvasSize, Qt.size(4000, 400))
            compare(EditorController.session.canvasSizeError, "")
            verify(!child("sizeError").visible)
        }

        function test_zeroIsAnInvalidRatio() {
            LayoutTestSupport.importPicture(1920, 1080)
            typeAndSubmit(child("widthField"), "0")
            compare(EditorController.session.canvasSizeError, "Invalid aspect ratio")
            compare(EditorController.canvasSize, Qt.size(1920, 1440))
            verify(LayoutTestSupport.logLines.indexOf("DimensionField: submitted: 0") >= 0)
            // A ratio chip with no usable width in the field keeps the canvas's width; the resize clears
            // the message and rewrites both fields.
            mouseClick(child("ratio:16:9"))
            compare(EditorController.canvasSize, Qt.size(1920, 1080))
            compare(EditorController.session.canvasSizeError, "")
            compare(child("widthField").text, "1920")
            // A typed width that was not submitted is the one the chip keeps.
            const field = child("widthField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick("8"); keyClick("0"); keyClick("0")
            mouseClick(child("ratio:1:1"))
            compare(EditorController.canvasSize, Qt.size(800, 800))
        }

        function test_onlyDigitsGetIn() {
            LayoutTestSupport.importPicture(1920, 1080)
            const field = child("widthField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of ["1", "a", " ", "2", "-", ".", "3"])
                keyClick(c)
            compare(field.text, "123")
            compare(EditorController.session.canvasWidthController, "123")
        }

        function test_autoAfterAQuarterTurn() {
            LayoutTestSupport.importPicture(1920, 1080)
            LayoutController.turnMedia(1)
            mouseClick(child("autoChip"))
            compare(EditorController.canvasSize, Qt.size(1080, 1920))
            compare(child("heightField").text, "1920")
        }

        function test_keyboard() {
            LayoutTestSupport.importPicture(1920, 1080)
            const chip = child("ratio:16:9")
            chip.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.canvasSize, Qt.size(1920, 1080))
            const zoom = child("zoomSlider")
            zoom.slider.forceActiveFocus()
            keyClick(Qt.Key_Left)
            compare(EditorController.session.zoom, 99)
            keyClick(Qt.Key_PageDown)
            compare(EditorController.session.zoom, 89)
            keyClick(Qt.Key_PageUp)
            keyClick(Qt.Key_PageUp)
            compare(EditorController.session.zoom, 100)
            compare(findChild(zoom, "sliderTitle").text, "Zoom: 100%")
            const dropdown = child("sizes:YouTube")
            dropdown.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => dropdown.menu.opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(() => !dropdown.menu.visible)
            compare(EditorController.canvasSize, Qt.size(1280, 720))
        }
    }
}
