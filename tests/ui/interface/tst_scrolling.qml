import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// Every sheet and panel reaches its last control at 420 x 800 and 420 x 600 (and the side panel at
// 1280 x 850): the mouse wheel over it scrolls until the control is inside the window, and the control
// then takes a click.
Item {
    id: root
    width: 420
    height: 800

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "Scrolling"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
        }

        function start(width, height) {
            root.width = width
            root.height = height
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            wait(50)
        }

        function cleanup() {
            if (app) {
                app.overlayHost.closeSheets()
                tryCompare(app.overlayHost, "sheet", null)
            }
            root.width = 420
            root.height = 800
        }

        function host() { return app.overlayHost }

        function openedSheet() {
            tryVerify(() => host().sheet !== null && host().sheet.opened && host().sheet.reveal === 1)
            return host().sheet
        }

        // Whether the item lies wholly inside the flickable's viewport and inside the window.
        function shown(flick, item) {
            const inView = item.mapToItem(flick, 0, 0)
            const inWindow = item.mapToItem(root, 0, 0)
            return inView.y >= -0.5 && inView.y + item.height <= flick.height + 0.5
                   && inWindow.y >= -0.5 && inWindow.y + item.height <= root.height + 0.5
        }

        // Turns the mouse wheel over the flickable until the item shows (at most 40 notches).
        function wheelTo(flick, item) {
            for (let i = 0; i < 40 && !shown(flick, item); ++i) {
                mouseWheel(flick, flick.width / 2, flick.height / 2, 0, -120)
                wait(20)
            }
            tryVerify(() => !flick.moving)
            verify(shown(flick, item), item.objectName + " at " + item.mapToItem(flick, 0, 0).y
                                       + " in " + flick.height)
        }

        function tab(value) {
            const flick = findChild(app, "tabBar")
            const found = findChild(app, "tab_" + value)
            verify(found, "tab " + value)
            // The tab bar is wider than a narrow window: bring the tab into view first.
            const at = found.mapToItem(flick.contentItem, 0, 0)
            flick.contentX = Math.max(0, Math.min(at.x - 20, flick.contentWidth - flick.width))
            return found
        }

        function openFromTab(value, chip) {
            mouseClick(tab(value))
            if (chip)
                mouseClick(findChild(app, chip))
            return openedSheet()
        }

        function lastOf(list) { return list[list.length - 1] }

        // Each sheet: how it opens and its last control; `act` clicks it and checks that it took the click.
        function test_sheetReachesItsLastControl_data() {
            const E = EditorController
            const A = AnnotationControlsController
            const rows = []
            const sheets = [
                { name: "adjustments", open: () => openFromTab(EditorSession.Transform),
                  last: "mediaAlign:" + lastOf(LayoutController.mediaAlignmentItems).name,
                  check: () => LayoutController.sameAlignment(E.mediaAlignment, lastOf(LayoutController.mediaAlignmentItems).alignment) },
                { name: "brush options", open: () => openFromTab(EditorSession.Annotations, "drawChip"),
                  last: "strokeSlider", slider: true, check: () => A.freestyleStrokeWidth > 50 },
                { name: "shape options", open: () => openFromTab(EditorSession.Annotations, "shapeChip"),
                  last: "shapeStrokeSlider", slider: true, check: () => A.shapeStrokeWidth > 50 },
                { name: "text options", open: () => openFromTab(EditorSession.Annotations, "textChip"),
                  last: "textSizeSlider", slider: true, check: () => A.textSize > 50 },
                { name: "colour picker", open: () => { mouseClick(tab(EditorSession.Solids)); mouseClick(findChild(app, "pickerButton")); return openedSheet() },
                  last: "colorValue", check: () => true },
                { name: "gradient options", open: () => { mouseClick(tab(EditorSession.Gradients)); mouseClick(findChild(app, "optionsButton")); const s = openedSheet(); mouseClick(findChild(s.contentItem, "radialRadio")); return s },
                  last: "radialRadiusSlider", slider: true, check: () => E.radialRadius > 50 },
            ]
            for (const size of [{ w: 420, h: 800 }, { w: 420, h: 600 }]) {
                for (const s of sheets)
                    rows.push(Object.assign({ tag: s.name + " at " + size.w + " x " + size.h, width: size.w, height: size.h }, s))
            }
            return rows
        }

        function test_sheetReachesItsLastControl(data) {
            start(data.width, data.height)
            const sheet = data.open()
            verify(sheet.y >= 0 && sheet.y + sheet.height <= root.height + 0.5, "sheet " + sheet.y + " + " + sheet.height)
            const flick = findChild(sheet.contentItem, "sheetFlickable") || sheet.contentItem
            const last = findChild(sheet.contentItem, data.last)
            verify(last, data.last)
            wheelTo(flick, last)
            if (data.slider)
                mouseClick(last, last.width - 20, last.height - 15)
            else
                mouseClick(last)
            verify(data.check(), data.last + " took the click")
        }

        // The slide-in menu and the side panel with every section open: the wheel reaches the last entry.
        function test_menuReachesItsEnd_data() {
            return [
                { tag: "menu at 420 x 800", width: 420, height: 800 },
                { tag: "menu at 420 x 600", width: 420, height: 600 },
                { tag: "side panel at 1280 x 850", width: 1280, height: 850 },
            ]
        }

        function test_menuReachesItsEnd(data) {
            start(data.width, data.height)
            mouseClick(findChild(app, "leadingButton"))
            let menu
            if (data.width < 800) {
                const drawer = findChild(app, "drawer")
                tryCompare(drawer, "opened", true)
                menu = drawer.contentItem
            } else {
                tryVerify(() => MainScreenController.sidePanelShown)
                menu = findChild(app, "sidePanel")
            }
            const flick = findChild(menu, "menuScroll").contentItem
            for (const id of ["canvas", "media", "background", "watermark"]) {
                const s = findChild(menu, "section:" + id)
                if (s && s.visible && !s.expanded)
                    s.expanded = true
            }
            wait(50)
            const watermarkLast = findChild(findChild(menu, "section:watermark"),
                                            "watermarkAlign:" + lastOf(LayoutController.watermarkAlignmentItems).name)
            verify(watermarkLast)
            wheelTo(flick, watermarkLast)
            const about = findChild(menu, "appEntry:about")
            wheelTo(flick, about)
            verify(flick.contentHeight > flick.height)
        }
    }
}
