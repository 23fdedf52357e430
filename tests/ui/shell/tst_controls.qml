import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

Item {
    id: root
    width: 800
    height: 600

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: sliderComponent
        CustomSlider { width: 360 }
    }

    Component {
        id: barButtonComponent
        BarButton {}
    }

    SignalSpy {
        id: changedSpy
        signalName: "changed"
    }

    TestCase {
        name: "SharedControls"
        when: windowShown

        function test_sliderTitleShowsTheWholeNumberPart_data() {
            return [
                { tag: "percent", label: "Opacity", value: 35.7, isPercent: true, title: "Opacity: 35%" },
                { tag: "plain", label: "Blur", value: 20, isPercent: false, title: "Blur: 20" },
                { tag: "negative truncates toward zero", label: "Rotation", value: -3.7, isPercent: false,
                  title: "Rotation: -3" },
            ]
        }
        function test_sliderTitleShowsTheWholeNumberPart(data) {
            const slider = createTemporaryObject(sliderComponent, root, {
                label: data.label, min: -180, max: 180, value: data.value, isPercent: data.isPercent })
            compare(findChild(slider, "sliderTitle").text, data.title)
        }

        function test_sliderMovesInStepsFromDivisions() {
            const slider = createTemporaryObject(sliderComponent, root, {
                label: "Rotation", min: -180, max: 180, value: 0, divisions: 90 })
            changedSpy.target = slider
            changedSpy.clear()
            compare(slider.slider.stepSize, 4)
            // A drag lands on a step, the title line follows and the new value is reported.
            const inner = slider.slider
            mousePress(inner, inner.width / 2, inner.height / 2)
            mouseMove(inner, inner.width * 0.61, inner.height / 2)
            mouseRelease(inner, inner.width * 0.61, inner.height / 2)
            verify(changedSpy.count > 0)
            const reported = changedSpy.signalArguments[changedSpy.count - 1][0]
            verify(reported > 0)
            compare(Math.abs(reported % 4), 0)
            compare(slider.current, reported)
            compare(findChild(slider, "sliderTitle").text, "Rotation: " + Math.trunc(reported))
            // Keyboard steps are steps too.
            inner.forceActiveFocus()
            const before = inner.value
            keyClick(Qt.Key_Right)
            compare(inner.value, before + 4)
        }

        function test_sliderIsInertWhenDisabled() {
            const slider = createTemporaryObject(sliderComponent, root, {
                label: "Opacity", min: 20, max: 100, value: 60, enabled: false })
            changedSpy.target = slider
            changedSpy.clear()
            mouseClick(slider.slider, slider.slider.width * 0.9, slider.slider.height / 2)
            compare(changedSpy.count, 0)
            compare(slider.current, 60)
        }

        function test_sliderFollowsItsOwner() {
            const slider = createTemporaryObject(sliderComponent, root, { label: "Scale", value: 90 })
            slider.value = 50
            compare(findChild(slider, "sliderTitle").text, "Scale: 50")
        }

        function test_barButtonWithoutActionIsHalfOpaqueAndInert() {
            let taps = 0
            const disabled = createTemporaryObject(barButtonComponent, root, { label: "None" })
            compare(disabled.opacity, 0.5)
            mouseClick(disabled)
            compare(taps, 0)
            const enabled = createTemporaryObject(barButtonComponent, root, { label: "Sea", tapAction: () => taps++ })
            compare(enabled.opacity, 1)
            mouseClick(enabled)
            compare(taps, 1)
        }

        function test_tileSizesFollowTheWidth() {
            root.width = 420
            compare(Utils.mediaButtonSize, Qt.size(60, 50))
            compare(Utils.popupItemHeight, 48)
            root.width = 800
            compare(Utils.mediaButtonSize, Qt.size(80, 50))
            compare(Utils.popupItemHeight, 30)
        }
    }
}
