import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The horizontal strips of a narrow window (backgrounds, gradients, colours, filters, frames, the
// annotation tools and the tab bar): a plain, a Shift and a sideways wheel scroll them, the edge with
// more beyond it shows its fade and arrow, the arrow scrolls on, and the chosen entry is brought into view.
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
        name: "Strips"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            wait(50)
        }

        function showTab(value) {
            const bar = findChild(app, "tabBar")
            const found = findChild(app, "tab_" + value)
            const at = found.mapToItem(bar.contentItem, 0, 0)
            bar.contentX = Math.max(0, Math.min(at.x - 20, bar.contentWidth - bar.width))
            mouseClick(found)
        }

        function strip(data) {
            if (data.tab !== undefined && EditorController.session.activeTab !== data.tab)
                showTab(data.tab)
            const found = findChild(app, data.strip)
            verify(found, data.strip)
            tryVerify(() => found.visible && found.width > 0)
            return found
        }

        function fade(flick, name) {
            return findChild(flick, name)
        }

        function stripsData() {
            return [
                { tag: "backgrounds", tab: EditorSession.Images, strip: "photoStrip" },
                { tag: "gradients", tab: EditorSession.Gradients, strip: "gradientControls" },
                { tag: "colors", tab: EditorSession.Solids, strip: "solidControls" },
                { tag: "filters", tab: EditorSession.Filters, strip: "filterControls" },
                { tag: "annotation tools", tab: EditorSession.Annotations, strip: "annotationControls" },
                { tag: "frames", tab: EditorSession.Frames, strip: "deviceFrameControls" },
                { tag: "tab bar", strip: "tabBar" },
            ]
        }

        function test_wheelScrollsSideways_data() {
            const rows = []
            for (const s of stripsData()) {
                rows.push(Object.assign({}, s, { tag: s.tag + ": wheel", dx: 0, dy: -120, modifiers: Qt.NoModifier }))
                rows.push(Object.assign({}, s, { tag: s.tag + ": shift+wheel", dx: 0, dy: -120, modifiers: Qt.ShiftModifier }))
                rows.push(Object.assign({}, s, { tag: s.tag + ": sideways wheel", dx: -120, dy: 0, modifiers: Qt.NoModifier }))
            }
            return rows
        }

        function test_wheelScrollsSideways(data) {
            const flick = strip(data)
            flick.contentX = flick.originX
            verify(flick.contentWidth > flick.width, "wider than the window")
            const start = flick.contentX
            mouseWheel(flick, flick.width / 2, flick.height / 2, data.dx, data.dy, Qt.NoButton, data.modifiers)
            verify(flick.contentX > start + 20, "moved to " + flick.contentX)
            // And back.
            mouseWheel(flick, flick.width / 2, flick.height / 2, -data.dx, -data.dy, Qt.NoButton, data.modifiers)
            compare(flick.contentX, start)
        }

        function test_edgesShowWhereThereIsMore_data() { return stripsData() }

        function test_edgesShowWhereThereIsMore(data) {
            const flick = strip(data)
            flick.contentX = flick.originX
            tryVerify(() => fade(flick, "stripFadeEnd").visible)
            tryVerify(() => !fade(flick, "stripFadeStart").visible)
            // The arrow scrolls on by most of a width.
            const start = flick.contentX
            const end = flick.originX + flick.contentWidth - flick.width
            mouseClick(findChild(fade(flick, "stripFadeEnd"), "stripOn"))
            tryVerify(() => flick.contentX >= start + Math.min(flick.width / 2, end - start) - 1)
            tryVerify(() => fade(flick, "stripFadeStart").visible)
            // At the far end only the start edge shows.
            for (let i = 0; i < 300 && flick.contentX < end - 0.5; ++i)
                mouseWheel(flick, flick.width / 2, flick.height / 2, 0, -120)
            tryVerify(() => !fade(flick, "stripFadeEnd").visible)
            verify(fade(flick, "stripFadeStart").visible)
            mouseClick(findChild(fade(flick, "stripFadeStart"), "stripBack"))
            tryVerify(() => fade(flick, "stripFadeEnd").visible)
        }

        // Whether the item shows whole inside the strip.
        function inView(flick, item) {
            const at = item.mapToItem(flick, 0, 0)
            return at.x >= -0.5 && at.x + item.width <= flick.width + 0.5
        }

        function test_chosenEntryIsBroughtIntoView_data() {
            const last = BackgroundChoices.solidColors.length - 1
            return [
                { tag: "colors", tab: EditorSession.Solids, strip: "solidControls",
                  choose: () => BackgroundChoices.chooseSolid(BackgroundChoices.solidColors[last]),
                  item: "solidTile_" + last },
                { tag: "gradients", tab: EditorSession.Gradients, strip: "gradientControls",
                  choose: () => BackgroundChoices.choosePreset(BackgroundChoices.gradientPresets.length - 1),
                  item: "gradientTile_" + (BackgroundChoices.gradientPresets.length - 1) },
                { tag: "filters", tab: EditorSession.Filters, strip: "filterControls",
                  choose: () => EditorController.filter = FilterThumbnails.names[FilterThumbnails.names.length - 1],
                  item: "filter:" + FilterThumbnails.names[FilterThumbnails.names.length - 1] },
            ]
        }

        function test_chosenEntryIsBroughtIntoView(data) {
            const flick = strip(data)
            flick.contentX = flick.originX
            data.choose()
            tryVerify(() => {
                const item = findChild(flick, data.item)
                return item !== null && inView(flick, item)
            })
        }

        function test_chosenTabIsBroughtIntoView() {
            const bar = findChild(app, "tabBar")
            bar.contentX = bar.originX
            MainScreenController.chooseTab(MainScreenController.tabs.length - 1, true)
            tryVerify(() => inView(bar, findChild(app, "tab_" + EditorSession.Frames)))
        }
    }
}
