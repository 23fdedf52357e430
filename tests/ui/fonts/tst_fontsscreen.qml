import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The font picker over the real shell, opened by the text tool as the Family chip opens it: a dialog on
// wide windows, a page on narrow ones; driven by keys and the mouse.
Item {
    id: root
    width: 1280
    height: 900

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "FontsScreen"
        when: windowShown

        property var app: null
        readonly property var textTool: AnnotationControlsController

        function init() {
            root.width = 1280
            TestSupport.resetState()
            TestSupport.clearLog()
            textTool.reset()
            FontsTest.clearSearches()
        }

        function open(width) {
            root.width = width
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            textTool.openFontPicker()
            let screen = null
            if (width >= 800) {
                tryVerify(() => app.routeDialog !== null)
                tryCompare(app.routeDialog, "opened", true)
                tryVerify(() => (screen = findChild(app.routeDialog.contentItem, "fontsScreen")) !== null)
            } else {
                const stack = findChild(app, "pageStack")
                tryVerify(() => (screen = findChild(stack, "fontsScreen")) !== null)
                tryCompare(stack, "busy", false)
            }
            tryCompare(screen.searchField, "activeFocus", true)
            waitForRendering(screen.grid)
            return screen
        }

        function closed() {
            return Navigator.currentRoute === "/" && app.routeDialog === null
        }

        function cellAt(grid, index) {
            const cells = grid.contentItem.children
            for (let i = 0; i < cells.length; ++i) {
                if (cells[i].objectName === "fontCell" && cells[i].index === index)
                    return cells[i]
            }
            return null
        }

        function type(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_searchFilters_data() {
            return [
                { tag: "zilla", text: "zilla", expected: ["Zilla Slab", "Zilla Slab Highlight"] },
                { tag: "upper case", text: "ABEL", expected: ["Abel"] }
            ]
        }
        function test_searchFilters(data) {
            const screen = open(1280)
            const all = screen.grid.count
            verify(all > 1400)
            compare(screen.controller.families[0], "ABeeZee")
            type(data.text)
            compare(screen.controller.families, data.expected)
            tryCompare(screen.grid, "count", data.expected.length)
            // One "search" event per keystroke, with the text as it then was.
            compare(FontsTest.searches.length, data.text.length)
            compare(FontsTest.searches[data.text.length - 1], data.text)
            verify(screen.grid.visible)
            verify(!findChild(screen, "fontsEmpty").visible)
        }

        function test_emptyResult() {
            const screen = open(1280)
            const all = screen.grid.count
            type("qqxq")
            const empty = findChild(screen, "fontsEmpty")
            tryCompare(empty, "visible", true)
            compare(empty.text, "Empty Result")
            verify(!screen.grid.visible)
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Backspace)
            tryCompare(screen.grid, "count", all)
            verify(!empty.visible)
            compare(FontsTest.searches[FontsTest.searches.length - 1], "")
        }

        // Only the cells in view ask for their typeface; once it has come, the preview is set in it. Named to
        // run first (tests run in the order of their names): later openings find the first families fetched.
        function test_aFirstOpeningFetchesOnlyShownPreviews() {
            const before = FontsTest.requestedPaths().length
            const screen = open(1280)
            tryVerify(() => FontsTest.requestedPaths().length > before)
            wait(200)
            const asked = FontsTest.requestedPaths().length - before
            verify(asked <= 30, asked)
            verify(FontsTest.requestedPaths().some(p => p.startsWith("/s/abeezee/")))
            verify(!FontsTest.requestedPaths().some(p => p.startsWith("/s/zillaslab/")))
            const first = findChild(cellAt(screen.grid, 0), "fontPreview")
            compare(first.text, "ABeeZee")
            tryCompare(first.font, "family", "ABeeZee")
            compare(FontsTest.resolvedFamily("ABeeZee"), "DejaVu Serif")
        }

        function test_pickByKeyboard_data() {
            return [{ tag: "dialog", width: 1280 }, { tag: "page", width: 420 }]
        }
        function test_pickByKeyboard(data) {
            const screen = open(data.width)
            type("zilla")
            tryCompare(screen.grid, "count", 2)
            keyClick(Qt.Key_Tab)
            verify(screen.grid.activeFocus)
            keyClick(Qt.Key_Right)
            compare(screen.grid.currentIndex, 1)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            tryVerify(closed)
            compare(textTool.textFontFamily, "Zilla Slab")
            compare(textTool.textFontFamily, "Zilla Slab")
            // The family's file has come from the font server and text in it is drawn with it.
            tryVerify(() => FontsTest.resolvedFamily("Zilla Slab") === "DejaVu Serif", 5000)
            verify(FontsTest.drawnOtherwiseThanDefault("Zilla Slab"))
            verify(TestSupport.logLines.indexOf("AnnotationControlsController: family: Zilla Slab") >= 0)
        }

        function test_pickByMouse() {
            const screen = open(1280)
            type("ABEL")
            tryCompare(screen.grid, "count", 1)
            mouseClick(cellAt(screen.grid, 0))
            tryVerify(closed)
            compare(textTool.textFontFamily, "Abel")
        }

        function test_closeWithoutPicking_data() {
            return [
                { tag: "escape, dialog", width: 1280, how: "escape" },
                { tag: "escape, page", width: 420, how: "escape" },
                { tag: "back button", width: 420, how: "button" }
            ]
        }
        function test_closeWithoutPicking(data) {
            const screen = open(data.width)
            type("zilla")
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(screen, "appBarLeadingButton"))
            tryVerify(closed)
            compare(textTool.textFontFamily, "Actor")
            verify(TestSupport.logLines.indexOf("AnnotationControlsController: cancelled picker") >= 0)
        }
    }
}
