import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The media panel: every row writes its field, the angle moves in steps of 4 degrees, quarter turns swap
// the image's size, a device frame disables border and radius with its tooltip, and the keyboard.
Item {
    id: root
    width: 420
    height: 800

    Binding { target: Utils; property: "windowWidth"; value: 1280 }

    Component {
        id: panelComponent
        MediaControls { width: 370 }
    }

    // Stands in for the window's overlay host, which shows what UIUtils is asked to show.
    Connections {
        target: UIUtils
        function onDialogRequested() {}
    }

    SignalSpy {
        id: sheetSpy
        target: UIUtils
        signalName: "controlsSheetRequested"
    }

    TestCase {
        name: "MediaControls"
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

        readonly property var sliders: ["borderSlider", "radiusSlider", "angleSlider", "scaleSlider",
                                        "opacitySlider", "shadowOpacitySlider", "shadowDistanceSlider",
                                        "shadowSpreadSlider", "shadowBlurSlider"]
        readonly property var buttons: ["borderColorButton", "shadowColorButton", "resetAngleButton",
                                        "rotateLeftButton", "rotateRightButton", "visibilityButton"]
        readonly property var alignments: ["center", "topCenter", "topRight", "centerRight", "bottomRight",
                                           "bottomCenter", "bottomLeft", "centerLeft", "topLeft"]

        function test_everyControlDisabledBeforeAnImport() {
            for (const s of sliders)
                verify(!child(s).slider.enabled, s)
            for (const b of buttons)
                verify(!child(b).enabled, b)
            for (const a of alignments)
                verify(!child("mediaAlign:" + a).enabled, a)
            LayoutTestSupport.importPicture(640, 480)
            for (const s of sliders)
                verify(child(s).slider.enabled, s)
            for (const b of buttons)
                verify(child(b).enabled, b)
            for (const a of alignments)
                verify(child("mediaAlign:" + a).enabled, a)
        }

        function test_titlesAndRanges_data() {
            return [
                {tag: "border", name: "borderSlider", title: "Border: 30", from: 0, to: 100},
                {tag: "radius", name: "radiusSlider", title: "Radius: 25", from: 0, to: 100},
                {tag: "angle", name: "angleSlider", title: "Angle: 0", from: -180, to: 180},
                {tag: "scale", name: "scaleSlider", title: "Scale: 90%", from: 25, to: 95},
                {tag: "opacity", name: "opacitySlider", title: "Opacity: 100%", from: 20, to: 100},
                {tag: "shadow opacity", name: "shadowOpacitySlider", title: "Opacity: 30%", from: 0, to: 100},
                {tag: "distance", name: "shadowDistanceSlider", title: "Distance: 10", from: 0, to: 200},
                {tag: "spread", name: "shadowSpreadSlider", title: "Spread: -10", from: -20, to: 100},
                {tag: "blur", name: "shadowBlurSlider", title: "Radius: 20", from: 0, to: 200},
            ]
        }
        function test_titlesAndRanges(data) {
            const s = child(data.name)
            compare(s.titleText, data.title)
            compare(s.slider.from, data.from)
            compare(s.slider.to, data.to)
        }

        // Each slider writes its field as it moves; End and Home reach the bounds and no further.
        function test_slidersWriteTheirFields_data() {
            return [
                {tag: "border", name: "borderSlider", field: "mediaBorderWidth", min: 0, max: 100},
                {tag: "radius", name: "radiusSlider", field: "mediaRadius", min: 0, max: 100},
                {tag: "scale", name: "scaleSlider", field: "mediaScale", min: 25, max: 95},
                {tag: "opacity", name: "opacitySlider", field: "mediaOpacity", min: 20, max: 100},
                {tag: "shadow opacity", name: "shadowOpacitySlider", field: "shadowOpacity", min: 0, max: 100},
                {tag: "distance", name: "shadowDistanceSlider", field: "shadowDistance", min: 0, max: 200},
                {tag: "spread", name: "shadowSpreadSlider", field: "shadowSpread", min: -20, max: 100},
                {tag: "blur", name: "shadowBlurSlider", field: "shadowBlur", min: 0, max: 200},
            ]
        }
        function test_slidersWriteTheirFields(data) {
            LayoutTestSupport.importPicture(640, 480)
            const s = child(data.name)
            const before = EditorController[data.field]
            s.slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(EditorController[data.field], Math.min(data.max, before + 1))
            keyClick(Qt.Key_PageDown)
            compare(EditorController[data.field], Math.max(data.min, Math.min(data.max, before + 1) - 10))
            keyClick(Qt.Key_End)
            compare(EditorController[data.field], data.max)
            keyClick(Qt.Key_Home)
            compare(EditorController[data.field], data.min)
            keyClick(Qt.Key_Left)
            compare(EditorController[data.field], data.min)
            // A drag writes too.
            mousePress(s.slider, s.slider.width / 2, s.slider.height / 2)
            mouseRelease(s.slider, s.slider.width / 2, s.slider.height / 2)
            verify(EditorController[data.field] > data.min)
        }

        function test_angleStopsOnMultiplesOfFour() {
            LayoutTestSupport.importPicture(640, 480)
            const angle = child("angleSlider")
            const slider = angle.slider
            const seen = []
            // Put the slider down across its track, 9 pixels apart and far enough apart in time that no two
            // clicks make a double click, and at both ends.
            const y = slider.height / 2
            const right = slider.width - slider.rightPadding
            for (let x = slider.leftPadding; x <= right + 9; x += 9) {
                mouseClick(slider, Math.min(x, right), y, Qt.LeftButton, Qt.NoModifier, 450)
                seen.push(EditorController.mediaRotation)
            }
            verify(seen.length > 12)
            for (const v of seen)
                verify(Math.abs(v % 4) < 1e-9, "angle " + v)
            verify(seen.indexOf(-180) >= 0, "smallest " + Math.min(...seen))
            verify(seen.indexOf(180) >= 0, "largest " + Math.max(...seen))
            verify(new Set(seen).size > 12)
            // Keys move by 4, Page keys by 40.
            mouseClick(child("resetAngleButton"))
            compare(EditorController.mediaRotation, 0)
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(EditorController.mediaRotation, 4)
            keyClick(Qt.Key_PageUp)
            compare(EditorController.mediaRotation, 44)
            compare(angle.titleText, "Angle: 44")
            const reset = child("resetAngleButton")
            reset.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.mediaRotation, 0)
            compare(angle.titleText, "Angle: 0")
        }

        function test_quarterTurns() {
            LayoutTestSupport.importPicture(640, 480)
            for (let i = 1; i <= 4; ++i) {
                mouseClick(child("rotateRightButton"))
                compare(EditorController.mediaQuarterTurns, i)
                compare(EditorController.mediaSize, i % 2 ? Qt.size(480, 640) : Qt.size(640, 480))
            }
            mouseClick(child("rotateLeftButton"))
            compare(EditorController.mediaQuarterTurns, 3)
            compare(EditorController.mediaSize, Qt.size(480, 640))
            compare(child("rotateLeftButton").tooltip, "Rotate Left")
            compare(child("rotateRightButton").tooltip, "Rotate Right")
        }

        function test_hideAndShow() {
            LayoutTestSupport.importPicture(640, 480)
            const button = child("visibilityButton")
            compare(button.tooltip, "Hide")
            mouseClick(button)
            compare(EditorController.mediaVisible, false)
            compare(button.tooltip, "Show")
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.mediaVisible, true)
        }

        function test_deviceFrameDisablesBorderAndRadius() {
            LayoutTestSupport.importPicture(640, 480)
            EditorController.mediaBorderWidth = 42
            EditorController.mediaRadius = 7
            const border = child("borderSlider")
            const radius = child("radiusSlider")
            compare(border.tooltip, "")
            EditorController.deviceFrameEnabled = true
            verify(!border.slider.enabled)
            verify(!radius.slider.enabled)
            verify(!child("borderColorButton").enabled)
            compare(border.tooltip, "Ignored when device frame is active")
            compare(radius.tooltip, "Ignored when device frame is active")
            // Hovering the disabled slider shows why.
            mouseMove(border, border.width / 2, border.height / 2)
            tryVerify(() => border.ToolTip.visible, 2000)
            mouseMove(root, 1, root.height - 1)
            // The other controls stay usable.
            verify(child("angleSlider").slider.enabled)
            verify(child("shadowColorButton").enabled)
            EditorController.deviceFrameEnabled = false
            verify(border.slider.enabled)
            verify(radius.slider.enabled)
            compare(border.tooltip, "")
            compare(EditorController.mediaBorderWidth, 42)
            compare(EditorController.mediaRadius, 7)
            compare(border.titleText, "Border: 42")
            compare(radius.titleText, "Radius: 7")
        }

        function test_alignmentChips() {
            LayoutTestSupport.importPicture(640, 480)
            verify(child("mediaAlign:center").selected)
            mouseClick(child("mediaAlign:bottomRight"))
            compare(EditorController.mediaAlignment, Qt.point(1, 1))
            verify(child("mediaAlign:bottomRight").selected)
            verify(!child("mediaAlign:center").selected)
            compare(child("mediaAlign:topLeft").tooltip, "Top Left")
            const chip = child("mediaAlign:centerLeft")
            chip.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.mediaAlignment, Qt.point(-1, 0))
        }

        function test_colourButtonsShowTheirColours() {
            LayoutTestSupport.importPicture(640, 480)
            compare(child("borderColorButton").color, EditorController.mediaBorderColor)
            compare(child("shadowColorButton").color, EditorController.shadowColor)
            child("shadowColorButton").colorPicked("#ff8800")
            compare(EditorController.shadowColor, "#ff8800")
            child("borderColorButton").colorPicked("#00ff00")
            compare(EditorController.mediaBorderColor, "#00ff00")
            // Pressing a colour button opens the picker in the controls sheet, 400 wide.
            sheetSpy.clear()
            mouseClick(child("shadowColorButton"))
            compare(sheetSpy.count, 1)
            compare(sheetSpy.signalArguments[0][1], "Color Picker")
            compare(sheetSpy.signalArguments[0][3], 400)
            child("borderColorButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(sheetSpy.count, 2)
        }
    }
}
