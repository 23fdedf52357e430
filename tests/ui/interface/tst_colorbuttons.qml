import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// Every colour button of the editor, opened where the user finds it (the side panel, the slide-in menu,
// the Colors strip, the Adjustments sheet, the brush, shape and text options), picks a colour three ways:
// a drag on the hue ring, a click on a shade and a typed code. Each reaches the design state at once,
// and closing the picker brings back the sheet it was opened from.
Item {
    id: root
    width: 1280
    height: 850

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "ColorButtons"
        when: windowShown

        property var app: null
        readonly property var annotations: AnnotationControlsController

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
        }

        function cleanup() {
            app.overlayHost.closeSheets()
            tryCompare(app.overlayHost, "sheet", null)
            root.width = 1280
            root.height = 850
        }

        function host() { return app.overlayHost }

        function openedSheet() {
            tryVerify(() => host().sheet !== null && host().sheet.opened && host().sheet.reveal === 1)
            return host().sheet
        }

        function tab(value) {
            const found = findChild(app, "tab_" + value)
            verify(found, "tab " + value)
            return found
        }

        // Brings an item of a scrolling strip or sheet into view, as the wheel would.
        function reveal(item) {
            let flick = item.parent
            while (flick && flick.contentY === undefined)
                flick = flick.parent
            if (!flick)
                return
            const at = item.mapToItem(flick.contentItem, 0, 0)
            const clamp = (v, origin, content, size) => Math.max(origin, Math.min(v, origin + content - size))
            if (flick.contentHeight > flick.height)
                flick.contentY = clamp(at.y - 20, flick.originY, flick.contentHeight, flick.height)
            if (flick.contentWidth > flick.width)
                flick.contentX = clamp(at.x - 20, flick.originX, flick.contentWidth, flick.width)
        }

        function click(item) {
            reveal(item)
            wait(30)
            mouseClick(item)
        }

        function sidePanel() {
            if (!MainScreenController.sidePanelShown) {
                mouseClick(findChild(app, "leadingButton"))
                tryVerify(() => MainScreenController.sidePanelShown)
            }
            return findChild(app, "sidePanel")
        }

        function drawer() {
            const d = findChild(app, "drawer")
            if (!d.opened) {
                mouseClick(findChild(app, "leadingButton"))
                tryCompare(d, "opened", true)
            }
            return d.contentItem
        }

        function section(inside, id) {
            const s = findChild(inside, "section:" + id)
            verify(s, id)
            if (!s.expanded)
                click(findChild(s, "sectionHeader"))
            return s
        }

        // Where each button is, as a user reaches it; each returns the button.
        function inSidePanel(sectionId, button) {
            return findChild(section(sidePanel(), sectionId), button)
        }
        function inDrawer(sectionId, button) {
            return findChild(section(drawer(), sectionId), button)
        }
        function inAdjustments(button) {
            click(tab(EditorSession.Transform))
            return findChild(openedSheet().contentItem, button)
        }
        function inColorsStrip() {
            click(tab(EditorSession.Solids))
            return findChild(app, "pickerButton")
        }
        function inAnnotationSheet(chip, row) {
            click(tab(EditorSession.Annotations))
            click(findChild(app, chip + "Chip"))
            const sheet = openedSheet()
            return findChild(findChild(sheet.contentItem, row), "colorButton")
        }

        function test_everyColorButtonPicks_data() {
            const E = EditorController
            const A = AnnotationControlsController
            const rows = [
                { tag: "side panel: media border", width: 1280, open: () => inSidePanel("media", "borderColorButton"), read: () => E.mediaBorderColor },
                { tag: "side panel: shadow", width: 1280, open: () => inSidePanel("media", "shadowColorButton"), read: () => E.shadowColor },
                { tag: "side panel: background border", width: 1280, open: () => inSidePanel("background", "borderColorButton"), read: () => E.backgroundBorderColor },
                { tag: "colors strip: picker", width: 1280, open: () => inColorsStrip(), read: () => E.solidColor },
                { tag: "brush options", width: 1280, sheet: "Brush Options", open: () => inAnnotationSheet("draw", "freestyleColorRow"), read: () => A.freestyleColor },
                { tag: "shape options", width: 1280, sheet: "Shape Options", open: () => inAnnotationSheet("shape", "shapeColorRow"), read: () => A.shapeColor },
                { tag: "text options", width: 1280, sheet: "Text Options", open: () => inAnnotationSheet("text", "textColorRow"), read: () => A.textColor },
                { tag: "narrow: adjustments border", width: 420, sheet: "Adjustments", open: () => inAdjustments("borderColorButton"), read: () => E.mediaBorderColor },
                { tag: "narrow: adjustments shadow", width: 420, sheet: "Adjustments", open: () => inAdjustments("shadowColorButton"), read: () => E.shadowColor },
                { tag: "narrow: menu background border", width: 420, open: () => inDrawer("background", "borderColorButton"), read: () => E.backgroundBorderColor },
                { tag: "narrow: brush options", width: 420, sheet: "Brush Options", open: () => inAnnotationSheet("draw", "freestyleColorRow"), read: () => A.freestyleColor },
                { tag: "narrow: text options", width: 420, sheet: "Text Options", open: () => inAnnotationSheet("text", "textColorRow"), read: () => A.textColor },
            ]
            return rows
        }

        function test_everyColorButtonPicks(data) {
            root.width = data.width
            root.height = 800
            wait(50)
            const button = data.open()
            verify(button, "the colour button")
            verify(button.enabled)
            // A saturated start, so that the hue drag shows.
            const opener = host().sheet
            click(button)
            const pickerSheet = openedSheet()
            verify(pickerSheet !== opener)
            compare(findChild(pickerSheet.contentItem, "sheetTitle").text, "Color Picker")
            const picker = findChild(pickerSheet.contentItem, "customColorPicker")
            verify(picker)
            compare(picker.color, data.read())

            // A drag around the hue ring from red to green (120 degrees).
            const wheel = findChild(picker, "colorWheel")
            reveal(wheel)
            picker.setColor(Qt.hsva(0, 0.8, 0.9, 1))
            const r = wheel.outer - picker.ringWidth / 2
            const at = (deg) => Qt.point(wheel.outer + r * Math.cos(deg * Math.PI / 180),
                                         wheel.outer - r * Math.sin(deg * Math.PI / 180))
            mousePress(wheel, at(0).x, at(0).y)
            for (const deg of [30, 60, 90, 120])
                mouseMove(wheel, at(deg).x, at(deg).y)
            mouseRelease(wheel, at(120).x, at(120).y)
            fuzzyCompare(data.read().hsvHue, 1 / 3, 0.02)
            fuzzyCompare(data.read().hsvSaturation, 0.8, 0.02)

            // A shade of it.
            const shades = findChild(picker, "shadesRow")
            const shade = findChild(shades, "shade_2")
            click(shade)
            verify(ColorText.sameColor(data.read(), shades.shades[2]), String(data.read()))

            // A typed code, entered.
            const field = findChild(picker, "codeField")
            click(field)
            field.selectAll()
            for (const key of [Qt.Key_2, Qt.Key_1, Qt.Key_9, Qt.Key_6, Qt.Key_F, Qt.Key_3])
                keyClick(key)
            keyClick(Qt.Key_Return)
            verify(ColorText.sameColor(data.read(), "#2196F3"), String(data.read()))

            // Closing the picker keeps the colour and brings back what it was opened from.
            keyClick(Qt.Key_Escape)
            if (data.sheet) {
                tryVerify(() => host().sheet === opener && opener.opened)
                compare(findChild(opener.contentItem, "sheetTitle").text, data.sheet)
            } else {
                tryCompare(host(), "sheet", null)
            }
            verify(ColorText.sameColor(data.read(), "#2196F3"))
            if (button.color !== undefined)
                compare(button.color, data.read())
            // The same button opens the picker again, at the colour picked.
            click(button)
            const again = findChild(openedSheet().contentItem, "customColorPicker")
            verify(ColorText.sameColor(again.color, "#2196F3"))
        }

        // The narrow window's menu goes away when the window grows wide: the picker opened from it
        // closes with it instead of staying with nowhere to put its colours.
        function test_pickerClosesWhenItsButtonGoesAway() {
            root.width = 420
            wait(50)
            const button = inDrawer("background", "borderColorButton")
            click(button)
            openedSheet()
            root.width = 1280
            tryCompare(host(), "sheet", null)
            compare(host().coveredSheets.length, 0)
            // The slide-in menu closed with it: the side panel takes its place.
            tryCompare(findChild(app, "drawer"), "visible", false)
            // The wide window's own button picks as before.
            const wide = inSidePanel("background", "borderColorButton")
            click(wide)
            const picker = findChild(openedSheet().contentItem, "customColorPicker")
            click(findChild(findChild(picker, "shadesRow"), "shade_1"))
            verify(ColorText.sameColor(EditorController.backgroundBorderColor, findChild(picker, "shadesRow").shades[1]))
        }

        // Closing every sheet at once (a page opened over them) leaves none behind.
        function test_pageOverStackedSheetsClosesThemAll() {
            click(inAnnotationSheet("draw", "freestyleColorRow"))
            const picker = openedSheet()
            compare(host().coveredSheets.length, 1)
            host().closeSheets()
            tryCompare(host(), "sheet", null)
            compare(host().coveredSheets.length, 0)
        }
    }
}
