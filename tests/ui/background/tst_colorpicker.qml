import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

Item {
    id: root
    width: 800
    height: 850

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    OverlayHost {
        id: host
        anchors.fill: parent
    }

    Component {
        id: pickerComponent
        CustomColorPicker { width: 370 }
    }

    Component {
        id: buttonComponent
        ColorButton {}
    }

    SignalSpy {
        id: pickedSpy
        signalName: "picked"
    }

    SignalSpy {
        id: buttonSpy
        signalName: "colorPicked"
    }

    TestCase {
        name: "CustomColorPicker"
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

        function makePicker(start) {
            const picker = createTemporaryObject(pickerComponent, root, { startColor: start })
            pickedSpy.target = picker
            pickedSpy.clear()
            return picker
        }

        function lastPicked() {
            return pickedSpy.signalArguments[pickedSpy.count - 1][0]
        }

        function cleanup() {
            if (host.sheet)
                host.sheet.close()
            tryCompare(host, "sheet", null)
        }

        function test_opensWithItsStartColourAndShowsItsTexts() {
            const picker = makePicker("#2196F3")
            compare(picker.color, Qt.color("#2196F3"))
            compare(findChild(picker, "codeField").text, "FF2196F3")
            compare(findChild(picker, "colorValue").text, "4280391411")
            compare(findChild(picker, "colorName").text, "Dodger Blue")
            compare(findChild(picker, "opacitySlider").value, 1)
            // Opening reports nothing.
            compare(pickedSpy.count, 0)
        }

        function test_copyKeyPutsTheColourOnTheClipboard_data() {
            return [
                { tag: "ctrl+c", key: Qt.Key_C, modifiers: Qt.ControlModifier },
            ]
        }
        function test_copyKeyPutsTheColourOnTheClipboard(data) {
            const picker = makePicker("#2196F3")
            ColorText.setClipboard("")
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(data.key, data.modifiers)
            compare(ColorText.clipboard(), "0xFF2196F3")
            compare(pickedSpy.count, 0)
        }

        function test_pasteSelectsTheColourOfTheClipboard_data() {
            return [
                { tag: "copied form", text: "0xFF2196F3", expected: "#ff2196f3" },
                { tag: "hash, translucent", text: "#80F44336", expected: "#80f44336" },
                { tag: "six digits", text: "4caf50", expected: "#ff4caf50" },
            ]
        }
        function test_pasteSelectsTheColourOfTheClipboard(data) {
            const picker = makePicker("white")
            ColorText.setClipboard(data.text)
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(pickedSpy.count, 1)
            verify(ColorText.sameColor(lastPicked(), data.expected), String(lastPicked()))
            verify(ColorText.sameColor(picker.color, data.expected))
            compare(findChild(picker, "codeField").text, ColorText.hexArgb(data.expected))
        }

        function test_copyThenPasteRoundTrips() {
            const first = makePicker("#2196F3")
            findChild(first, "opacitySlider").forceActiveFocus()
            keyClick(Qt.Key_C, Qt.ControlModifier)
            const second = makePicker("black")
            findChild(second, "shadesRow").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            verify(ColorText.sameColor(second.color, "#2196F3"))
            compare(ColorText.hexArgb(lastPicked()), "FF2196F3")
        }

        function test_pasteOfTextThatIsNoColourChangesNothing() {
            const picker = makePicker("#2196F3")
            ColorText.setClipboard("not a colour")
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(pickedSpy.count, 0)
            verify(ColorText.sameColor(picker.color, "#2196F3"))
        }

        function type(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function test_codeFieldTakesTypedColours() {
            const picker = makePicker("white")
            const field = findChild(picker, "codeField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            // Incomplete codes change nothing, nor do three digits while typing (the start of a longer
            // code); each complete code is shown and reported at once.
            type("ff98")
            compare(pickedSpy.count, 0)
            type("00")
            compare(pickedSpy.count, 1)
            verify(ColorText.sameColor(lastPicked(), "#FF9800"))
            type("80")
            compare(pickedSpy.count, 2)
            verify(ColorText.sameColor(lastPicked(), "#FF980080"))
            // A short code counts once it is entered.
            field.selectAll()
            type("#0f0")
            compare(pickedSpy.count, 2)
            keyClick(Qt.Key_Return)
            compare(pickedSpy.count, 3)
            verify(ColorText.sameColor(lastPicked(), "#00FF00"))
            compare(field.text, "FF00FF00")
            field.selectAll()
            type("ff980080")
            // Leaving the field writes the colour's code.
            keyClick(Qt.Key_Tab)
            compare(field.text, "FF980080")
            verify(!field.activeFocus)
        }

        function test_copyButtonCopies() {
            const picker = makePicker("#673AB7")
            ColorText.setClipboard("")
            tap(findChild(picker, "copyButton"))
            compare(ColorText.clipboard(), "0xFF673AB7")
        }

        function test_wheelAndSquareReportEveryMove() {
            const picker = makePicker("#FF0000")
            const wheel = findChild(picker, "colorWheel")
            const square = findChild(picker, "svSquare")
            // The bottom-right corner region of the square: full saturation, low value.
            mousePress(square, square.width * 0.9, square.height * 0.5)
            mouseMove(square, square.width * 0.9, square.height * 0.8)
            mouseRelease(square, square.width * 0.9, square.height * 0.8)
            verify(pickedSpy.count >= 2)
            verify(Math.abs(picker.value - 0.2) < 0.03, "value " + picker.value)
            verify(Math.abs(picker.saturation - 0.9) < 0.03, "saturation " + picker.saturation)
            // The ring's top is hue 90 degrees counter-clockwise from red: a yellow-green.
            const before = pickedSpy.count
            tap(wheel, wheel.width / 2, picker.ringWidth / 2)
            compare(pickedSpy.count, before + 1)
            verify(Math.abs(picker.hue - 0.25) < 0.02, "hue " + picker.hue)
            verify(picker.color.g > picker.color.r)
        }

        function test_shadesPickTheirColourAndStay() {
            const picker = makePicker("#2196F3")
            const shades = ColorText.shades("#2196F3")
            tap(findChild(picker, "shade_1"))
            compare(pickedSpy.count, 1)
            verify(ColorText.sameColor(picker.color, shades[1]))
            // The row stays the one of the first colour, so a darker shade is still one click away.
            tap(findChild(picker, "shade_8"))
            verify(ColorText.sameColor(picker.color, shades[8]))
            // The arrows walk along the row.
            keyClick(Qt.Key_Left)
            verify(ColorText.sameColor(picker.color, shades[7]))
        }

        function test_opacitySliderChangesOnlyTheAlpha() {
            const picker = makePicker("#2196F3")
            const slider = findChild(picker, "opacitySlider")
            slider.forceActiveFocus()
            keyClick(Qt.Key_Left)
            compare(pickedSpy.count, 1)
            compare(ColorText.hexArgb(picker.color).substring(2), "2196F3")
            verify(picker.color.a < 1)
        }

        function test_tabReachesEveryPart() {
            const picker = makePicker("#2196F3")
            const order = ["colorWheel", "shadesRow", "opacitySlider", "codeField", "copyButton", "colorValue"]
            findChild(picker, order[0]).forceActiveFocus()
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(findChild(picker, order[i]).activeFocus, order[i])
            }
        }

        function test_colorButtonOpensThePickerAndReportsEveryPick() {
            const button = createTemporaryObject(buttonComponent, root, { color: "#E91E63", tooltip: "Border Color" })
            buttonSpy.target = button
            buttonSpy.clear()
            tap(button)
            tryVerify(() => host.sheet !== null && host.sheet.opened)
            compare(findChild(host.sheet.contentItem, "sheetTitle").text, "Color Picker")
            verify(host.sheet.width <= 400)
            const picker = findChild(host.sheet.contentItem, "customColorPicker")
            verify(picker !== null)
            compare(ColorText.hexArgb(picker.color), "FFE91E63")
            ColorText.setClipboard("0xFF2196F3")
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(buttonSpy.count, 1)
            verify(ColorText.sameColor(buttonSpy.signalArguments[0][0], "#2196F3"))
            tap(findChild(picker, "shade_2"))
            compare(buttonSpy.count, 2)
            // The button shows what its owner writes back, not the picker's colour by itself.
            verify(ColorText.sameColor(button.color, "#E91E63"))
        }

        function test_disabledColorButtonDoesNotOpen() {
            const button = createTemporaryObject(buttonComponent, root, { enabled: false })
            tap(button)
            wait(50)
            compare(host.sheet, null)
            compare(button.opacity, 0.5)
        }
    }
}
