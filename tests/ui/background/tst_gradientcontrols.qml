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
        id: stripComponent
        GradientControls { width: root.width }
    }

    TestCase {
        name: "GradientControls"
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

        property var strip: null

        function init() {
            TestSupport.resetState()
            strip = createTemporaryObject(stripComponent, root)
            waitForRendering(strip)
        }

        function cleanup() {
            if (host.sheet)
                host.sheet.close()
            tryCompare(host, "sheet", null)
        }

        function tile(index) {
            strip.positionViewAtIndex(index, ListView.Contain)
            const found = findChild(strip, "gradientTile_" + index)
            verify(found !== null, "tile " + index)
            return found
        }

        function button(name) {
            return findChild(strip.headerItem, name)
        }

        function openOptions() {
            tap(button("optionsButton"))
            tryVerify(() => host.sheet !== null && host.sheet.opened)
            return findChild(host.sheet.contentItem, "gradientOptions")
        }

        function test_stripHasTheButtonsAndSixtySixPresets() {
            compare(strip.count, 66)
            compare(button("autoButton").label, "Auto: Off")
            compare(button("autoButton").tooltip, "Auto Generate Gradient")
            compare(button("optionsButton").label, "Options")
            compare(button("optionsButton").tooltip, "Gradient Options")
            compare(tile(0).colors.length, 2)
            verify(ColorText.sameColor(tile(0).colors[0], "#D558C8"))
            verify(ColorText.sameColor(tile(65).colors[1], "#F9F047"))
            compare(tile(0).label, "")
            compare(tile(0).tooltip, "")
        }

        function test_beforeAnImportOnlyAutoActs() {
            compare(tile(0).opacity, 0.5)
            compare(button("optionsButton").opacity, 0.5)
            compare(button("autoButton").opacity, 1)
            tap(tile(3))
            compare(EditorController.backgroundType, BackgroundType.None)
            compare(EditorController.gradientColors.length, 0)
            tap(button("optionsButton"))
            wait(50)
            compare(host.sheet, null)
            // Auto toggles, and generates nothing without an image.
            tap(button("autoButton"))
            compare(EditorController.autoGradient, true)
            compare(button("autoButton").label, "Auto: On")
            compare(EditorController.backgroundType, BackgroundType.None)
            // Marked only while the background is a gradient.
            compare(findChild(strip.headerItem, "autoPicture").selected, false)
            tap(button("autoButton"))
            compare(EditorController.autoGradient, false)
        }

        function test_presetAppliesAndSwitchesAutoOff() {
            TestSupport.setImported()
            EditorController.autoGradient = true
            tap(tile(8))
            compare(EditorController.backgroundType, BackgroundType.Gradient)
            compare(EditorController.autoGradient, false)
            compare(button("autoButton").label, "Auto: Off")
            verify(ColorText.sameColor(EditorController.gradientColors[0], "#11998E"))
            verify(ColorText.sameColor(EditorController.gradientColors[1], "#38EF7D"))
            verify(tile(8).selected)
            verify(!tile(0).selected)
        }

        function test_repeatedPresetsShowSelectedTogether_data() {
            return [
                { tag: "17 and 18", tap: 17, twin: 18 },
                { tag: "19 and 21", tap: 21, twin: 19 },
            ]
        }
        function test_repeatedPresetsShowSelectedTogether(data) {
            TestSupport.setImported()
            tap(tile(data.tap))
            verify(tile(data.tap).selected)
            verify(tile(data.twin).selected)
            verify(!tile(20).selected)
        }

        function test_presetSelectionNeedsTheGradientBackground() {
            TestSupport.setImported()
            tap(tile(5))
            verify(tile(5).selected)
            BackgroundChoices.chooseSolid("red")
            verify(!tile(5).selected)
            // Colours the automatic gradient makes select no tile.
            EditorController.gradientColors = ["#123456", "#654321"]
            EditorController.applyGradient()
            compare(EditorController.backgroundType, BackgroundType.Gradient)
            for (let i = 0; i < 66; ++i)
                verify(!tile(i).selected, "tile " + i)
        }

        function test_typeSwitchChangesEveryPreviewAtOnce() {
            TestSupport.setImported()
            tap(tile(0))
            const linear = EditorController.linearGradient
            const options = openOptions()
            compare(tile(0).radial, false)
            tap(findChild(options, "radialRadio"))
            compare(EditorController.gradientType, GradientType.Radial)
            compare(tile(0).radial, true)
            compare(tile(40).radial, true)
            // Nothing is rebuilt: the gradients stay as applied.
            compare(EditorController.linearGradient, linear)
            tap(findChild(options, "linearRadio"))
            compare(EditorController.gradientType, GradientType.Linear)
            compare(tile(0).radial, false)
        }

        function test_radialOptionsShowOnlyForRadial() {
            TestSupport.setImported()
            tap(tile(0))
            const options = openOptions()
            compare(findChild(host.sheet.contentItem, "sheetTitle").text, "Gradients")
            verify(host.sheet.width <= 400)
            compare(findChild(options, "directionTitle").text, "Direction")
            verify(!findChild(options, "centerChip").visible)
            verify(!findChild(options, "radialRadiusSlider").visible)
            tap(findChild(options, "radialRadio"))
            compare(findChild(options, "directionTitle").text, "Alignment")
            verify(findChild(options, "centerChip").visible)
            const slider = findChild(options, "radialRadiusSlider")
            verify(slider.visible)
            compare(findChild(slider, "sliderTitle").text, "Radius: 50%")
            verify(slider.enabled)
            // Every move writes the radius and applies it (once the slider has its width).
            tryVerify(() => slider.width > 300)
            const inner = slider.slider
            tap(inner, inner.leftPadding + inner.availableWidth, inner.height / 2)
            compare(EditorController.radialRadius, 100)
            compare(EditorController.radialGradient.radius, 2)
            tap(findChild(options, "linearRadio"))
            verify(!findChild(options, "centerChip").visible)
            verify(!findChild(options, "radialRadiusSlider").visible)
        }

        function test_directionChips() {
            TestSupport.setImported()
            tap(tile(0))
            const options = openOptions()
            // The default pair was chosen from no chip.
            for (let i = 0; i < 8; ++i)
                verify(!findChild(options, "directionChip_" + i).selected, "chip " + i)
            compare(findChild(options, "directionChip_2").tooltip, "Center Right")
            tap(findChild(options, "directionChip_2"))
            verify(findChild(options, "directionChip_2").selected)
            compare(EditorController.linearAlignment[0], Qt.point(-1, 0))
            compare(EditorController.linearAlignment[1], Qt.point(1, 0))
            compare(EditorController.radialCenter, Qt.point(1, 0))
            compare(EditorController.linearGradient.begin, Qt.point(-1, 0))
            // The tiles preview the new direction.
            compare(tile(0).linearAlignment[1], Qt.point(1, 0))
            // Radial: the centre chip selects the middle and no direction.
            tap(findChild(options, "radialRadio"))
            verify(findChild(options, "directionChip_2").selected)
            verify(!findChild(options, "centerChip").selected)
            tap(findChild(options, "centerChip"))
            verify(findChild(options, "centerChip").selected)
            compare(EditorController.radialCenter, Qt.point(0, 0))
            verify(!findChild(options, "directionChip_2").selected)
            // A direction chip moves the centre to its edge.
            tap(findChild(options, "directionChip_7"))
            compare(EditorController.radialCenter, Qt.point(-1, -1))
            compare(EditorController.radialGradient.center, Qt.point(-1, -1))
            verify(findChild(options, "directionChip_7").selected)
            verify(!findChild(options, "centerChip").selected)
        }
    }
}
