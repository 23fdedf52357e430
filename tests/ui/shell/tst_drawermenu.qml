import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The side menu built from Navigator's sections and the action table's application entries.
Item {
    id: root
    width: 1280
    height: 950

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "DrawerMenu"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            MainScreenController.toggleSidePanel()
            tryCompare(MainScreenController, "sidePanelShown", true)
        }

        function section(id) {
            const found = findChild(findChild(app, "sidePanel"), "section:" + id)
            verify(found, id)
            return found
        }

        function test_sectionsInOrder() {
            const ids = ["canvas", "media", "background", "watermark", "app"]
            const titles = ["CANVAS", "MEDIA", "BACKGROUND", "WATERMARK", "APP"]
            let lastY = -1
            for (let i = 0; i < ids.length; ++i) {
                const s = section(ids[i])
                verify(s.visible, ids[i])
                compare(findChild(s, "sectionHeader").contentItem.children[0].text, titles[i])
                verify(s.y > lastY, ids[i] + " out of order")
                lastY = s.y
            }
            verify(!section("canvas").expanded)
            verify(section("media").expanded)
            verify(section("app").expanded)
            // Each panel section holds the slot of its panel.
            verify(findChild(section("watermark"), "panel:WatermarkControls"))
            verify(findChild(section("media"), "panel:MediaControls"))
        }

        function test_appEntriesOpenTheirScreens() {
            // The media panel is tall: collapsed, the application entries are in view to be clicked.
            section("media").expanded = false
            const entry = findChild(section("app"), "appEntry:need_help")
            verify(entry)
            compare(entry.contentItem.children[1].text, "Need help?")
            compare(findChild(section("app"), "appEntry:settings").contentItem.children[1].text, "Settings")
            tryVerify(() => entry.mapToItem(root, 0, entry.height).y < root.height)
            mouseClick(entry)
            tryVerify(() => app.routeDialog !== null)
            compare(app.routeDialog.route, "/feedback")
            Navigator.back()
            tryVerify(() => app.routeDialog === null)
        }
    }
}
