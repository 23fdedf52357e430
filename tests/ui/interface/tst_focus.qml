import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The keyboard in the editor: the control that Tab reaches shows the window's focus ring (a click shows
// none), the ring follows it into sheets and scrolled panels, and Space or Enter works it.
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
        name: "KeyboardFocus"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            mouseClick(findChild(app, "leadingButton"))
            tryVerify(() => MainScreenController.sidePanelShown)
        }

        function cleanup() {
            app.overlayHost.closeSheets()
            tryCompare(app.overlayHost, "sheet", null)
        }

        function ring() { return findChild(app, "focusFrame") }
        function panel() { return findChild(app, "sidePanel") }

        // The ring shows around the item, wholly inside the window.
        function ringAround(item) {
            const r = item.mapToItem(root, 0, 0, item.width, item.height)
            const f = ring().mapToItem(root, 0, 0, ring().width, ring().height)
            return ring().visible && f.x <= r.x && f.y <= r.y && f.x + f.width >= r.x + r.width
                   && f.y + f.height >= r.y + r.height && f.width - r.width < 10
                   && r.y >= 0 && r.y + r.height <= root.height
        }

        // Tab onto the item from the control before it.
        function tabTo(item) {
            item.nextItemInFocusChain(false).forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(item.activeFocus, "focus on " + item)
            verify(item.visualFocus)
        }

        function test_clickShowsNoRing() {
            const header = findChild(findChild(panel(), "section:canvas"), "sectionHeader")
            mouseClick(header)
            verify(header.activeFocus || !header.visualFocus)
            verify(!ring().visible)
        }

        function test_spaceAndEnterWorkTheControl_data() {
            const E = EditorController
            return [
                { tag: "section header, Enter", key: Qt.Key_Return,
                  find: () => findChild(findChild(panel(), "section:canvas"), "sectionHeader"),
                  check: () => findChild(panel(), "section:canvas").expanded },
                { tag: "section header, Space", key: Qt.Key_Space,
                  find: () => findChild(findChild(panel(), "section:background"), "sectionHeader"),
                  check: () => findChild(panel(), "section:background").expanded },
                { tag: "quarter turn, Enter", key: Qt.Key_Return,
                  find: () => findChild(findChild(panel(), "section:media"), "rotateRightButton"),
                  check: () => E.mediaQuarterTurns !== 0 },
                { tag: "alignment chip, Space", key: Qt.Key_Space,
                  find: () => findChild(findChild(panel(), "section:media"), "mediaAlign:" + LayoutController.mediaAlignmentItems[1].name),
                  check: () => LayoutController.sameAlignment(E.mediaAlignment, LayoutController.mediaAlignmentItems[1].alignment) },
                { tag: "colour button, Enter", key: Qt.Key_Return,
                  find: () => findChild(findChild(panel(), "section:media"), "shadowColorButton"),
                  check: () => app.overlayHost.sheet !== null },
                { tag: "switch, Enter", key: Qt.Key_Return,
                  find: () => {
                      const section = findChild(panel(), "section:watermark")
                      section.expanded = true
                      wait(50)
                      return findChild(section, "watermarkSwitch")
                  },
                  value: () => E.watermarkVisible, check: (before) => E.watermarkVisible === !before },
                { tag: "slider, arrow", key: Qt.Key_Right,
                  find: () => findChild(findChild(findChild(panel(), "section:media"), "shadowBlurSlider"), "slider"),
                  value: () => E.shadowBlur, check: (before) => E.shadowBlur === before + 1 },
                { tag: "photo tile, Space", key: Qt.Key_Space,
                  find: () => findChild(app, "photoTile_2"),
                  check: () => E.backgroundUrl === ImageControlsController.items[2].regular },
                { tag: "tab, Enter", key: Qt.Key_Return,
                  find: () => findChild(app, "tab_" + EditorSession.Filters),
                  check: () => E.session.activeTab === EditorSession.Filters },
                { tag: "menu entry, Enter", key: Qt.Key_Return,
                  find: () => findChild(findChild(panel(), "section:app"), "appEntry:about"),
                  check: () => app.routeDialog !== null },
            ]
        }

        function test_spaceAndEnterWorkTheControl(data) {
            const item = data.find()
            verify(item, data.tag)
            tabTo(item)
            tryVerify(() => ringAround(item), 3000, "ring around " + item)
            const before = data.value ? data.value() : undefined
            keyClick(data.key)
            tryVerify(() => data.check(before), 3000, data.tag + " from " + before)
            if (app.routeDialog)
                Navigator.back()
        }

        // Tab through the side panel with every section open: each control shows the ring, scrolled
        // into view, down to the application entries.
        function test_tabWalksTheSidePanel() {
            for (const id of ["canvas", "media", "background", "watermark"])
                findChild(panel(), "section:" + id).expanded = true
            wait(50)
            const first = findChild(findChild(panel(), "section:canvas"), "sectionHeader")
            tabTo(first)
            let seen = 0
            for (let i = 0; i < 120; ++i) {
                const item = Window.activeFocusItem
                if (item === findChild(findChild(panel(), "section:app"), "appEntry:about"))
                    break
                if (item && item.visualFocus) {
                    tryVerify(() => ringAround(item), 3000, "ring around " + item + " after " + i)
                    ++seen
                }
                keyClick(Qt.Key_Tab)
            }
            compare(Window.activeFocusItem, findChild(findChild(panel(), "section:app"), "appEntry:about"))
            tryVerify(() => ringAround(Window.activeFocusItem))
            verify(seen > 30, "controls seen: " + seen)
        }

        // In a sheet too: the ring is over the sheet, and Tab moves it on.
        function test_ringInASheet() {
            const button = findChild(findChild(panel(), "section:media"), "shadowColorButton")
            tabTo(button)
            keyClick(Qt.Key_Space)
            tryVerify(() => app.overlayHost.sheet !== null && app.overlayHost.sheet.opened)
            const picker = findChild(app.overlayHost.sheet.contentItem, "customColorPicker")
            const copy = findChild(picker, "copyButton")
            tabTo(copy)
            tryVerify(() => ringAround(copy))
        }
    }
}
