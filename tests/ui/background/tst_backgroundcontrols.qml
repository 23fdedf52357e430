import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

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
        id: panelComponent
        BackgroundControls { width: 370 }
    }

    TestCase {
        name: "BackgroundControls"
        when: windowShown

        // A click as a hand makes it: after the scene has settled from the last one (a layout that grew
        // moves the sheet on the next frame).
        function tap(item, x, y) {
            wait(30)
            if (x === undefined)
                mouseClick(item)
            else
                mouseClick(item, x, y)
        }

        property var panel: null

        function init() {
            TestSupport.resetState()
            panel = createTemporaryObject(panelComponent, root)
        }

        function cleanup() {
            if (host.sheet)
                host.sheet.close()
            tryCompare(host, "sheet", null)
        }

        function moveSlider(name, fraction) {
            const inner = findChild(panel, name).slider
            tap(inner, inner.leftPadding + inner.availableWidth * fraction, inner.height / 2)
        }

        function test_withoutABackgroundNothingActs() {
            const toggle = findChild(panel, "visibilitySwitch")
            verify(!toggle.enabled)
            tap(toggle)
            compare(EditorController.backgroundVisible, true)
            verify(!findChild(panel, "borderSlider").enabled)
            verify(!findChild(panel, "radiusSlider").enabled)
            verify(!findChild(panel, "borderColorButton").enabled)
        }

        function test_visibilitySwitchWorksWithABackgroundAndNoMedia() {
            EditorController.backgroundType = BackgroundType.Solid
            verify(EditorController.hasBackground)
            verify(!EditorController.hasMedia)
            const toggle = findChild(panel, "visibilitySwitch")
            verify(toggle.enabled)
            verify(toggle.checked)
            tap(toggle)
            compare(EditorController.backgroundVisible, false)
            tap(toggle)
            compare(EditorController.backgroundVisible, true)
            // The border and radius still wait for the image.
            verify(!findChild(panel, "borderSlider").enabled)
            moveSlider("radiusSlider", 0.5)
            compare(EditorController.backgroundRadius, 0)
        }

        function test_switchFollowsTheDesign() {
            TestSupport.setImported()
            EditorController.backgroundVisible = false
            verify(!findChild(panel, "visibilitySwitch").checked)
        }

        function test_slidersWriteTheDesignLive_data() {
            return [
                { tag: "border", slider: "borderSlider", field: "backgroundBorderWidth", title: "Border" },
                { tag: "radius", slider: "radiusSlider", field: "backgroundRadius", title: "Radius" },
            ]
        }
        function test_slidersWriteTheDesignLive(data) {
            TestSupport.setImported()
            const slider = findChild(panel, data.slider)
            compare(findChild(slider, "sliderTitle").text, data.title + ": 0")
            const inner = slider.slider
            mousePress(inner, inner.leftPadding, inner.height / 2)
            mouseMove(inner, inner.leftPadding + inner.availableWidth * 0.3, inner.height / 2)
            const during = EditorController[data.field]
            // The handle's own width shifts the value a little from the pointer's fraction.
            verify(during > 20 && during < 40, "while dragging " + during)
            mouseMove(inner, inner.leftPadding + inner.availableWidth * 0.8, inner.height / 2)
            mouseRelease(inner, inner.leftPadding + inner.availableWidth * 0.8, inner.height / 2)
            const after = EditorController[data.field]
            verify(after > 70 && after < 90, "after " + after)
            compare(findChild(slider, "sliderTitle").text, data.title + ": " + Math.trunc(after))
            // No percent sign on either.
            verify(!findChild(slider, "sliderTitle").text.endsWith("%"))
        }

        function test_borderColourButtonOpensThePickerAndWritesEveryColour() {
            TestSupport.setImported()
            const button = findChild(panel, "borderColorButton")
            compare(button.tooltip, "Border Color")
            verify(ColorText.sameColor(button.color, "#F5F5F5"))
            // The colour can change while the width is 0 and waits for the width.
            compare(EditorController.backgroundBorderWidth, 0)
            tap(button)
            tryVerify(() => host.sheet !== null && host.sheet.opened)
            compare(findChild(host.sheet.contentItem, "sheetTitle").text, "Color Picker")
            const picker = findChild(host.sheet.contentItem, "customColorPicker")
            compare(ColorText.hexArgb(picker.color), "FFF5F5F5")
            ColorText.setClipboard("#E91E63")
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            verify(ColorText.sameColor(EditorController.backgroundBorderColor, "#E91E63"))
            verify(ColorText.sameColor(button.color, "#E91E63"))
            compare(EditorController.backgroundBorderWidth, 0)
        }
    }
}
