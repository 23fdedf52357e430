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

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "MainBottomBar"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
        }

        function tab(tabValue) {
            const found = findChild(app, "tab_" + tabValue)
            verify(found, "tab " + tabValue)
            return found
        }

        function bar() { return findChild(app, "mainScreen").bottomBar }

        function test_tappingTheHighlightedTabHidesAndShowsItsPanel() {
            const card = findChild(app, "panelCard")
            verify(card.parent.visible)
            mouseClick(tab(EditorSession.Images))
            verify(!bar().panelVisible)
            verify(!card.parent.visible)
            mouseClick(tab(EditorSession.Images))
            verify(bar().panelVisible)
            verify(card.parent.visible)
            // Another tab: its panel shows and the pill moves there.
            mouseClick(tab(EditorSession.Images))
            mouseClick(tab(EditorSession.Filters))
            verify(bar().panelVisible)
            compare(MainScreenController.selectedTabIndex, 3)
            compare(EditorController.session.activeTab, EditorSession.Filters)
            compare(bar().panelName, "FilterControls")
            const pill = findChild(app, "tabPill")
            tryVerify(() => Math.abs(pill.x - (bar().tabRow.x + tab(EditorSession.Filters).x)) < 0.5)
            tryVerify(() => Math.abs(pill.width - tab(EditorSession.Filters).width) < 0.5)
        }

        function test_wideWindowsHaveNoAdjustmentsTab() {
            compare(findChild(app, "tab_" + EditorSession.Transform), null)
            compare(bar().tabRow.children.length - 1, 6) // six tabs and the repeater
        }

        function test_adjustmentsTabBelow800OpensTheSheetAndKeepsTheHighlight() {
            root.width = 420
            tryVerify(() => findChild(app, "tab_" + EditorSession.Transform) !== null)
            wait(50) // the tabs of the wide bar are gone
            mouseClick(tab(EditorSession.Gradients))
            compare(MainScreenController.selectedTabIndex, 1)
            // The bar is wider than the window: drag it to bring the adjustments tab into view.
            const flick = findChild(app, "tabBar")
            verify(flick.contentWidth > flick.width)
            mouseDrag(flick, flick.width - 20, flick.height / 2, -(flick.contentWidth - flick.width) - 40, 0)
            tryVerify(() => flick.contentX > 0 && !flick.moving)
            mouseClick(tab(EditorSession.Transform))
            const sheet = findChild(app.overlayHost, "controlsSheet") || app.overlayHost.sheet
            verify(sheet)
            tryCompare(sheet, "opened", true)
            compare(findChild(sheet.contentItem, "sheetTitle").text, "Adjustments")
            compare(MainScreenController.selectedTabIndex, 1)
            compare(EditorController.session.activeTab, EditorSession.Gradients)
            verify(bar().panelVisible)
            sheet.close()
        }

        function test_demoButtonsShowUntilReady() {
            const demo = findChild(app, "demoButtons")
            verify(demo.visible)
            compare(findChild(app, "tryDemoButton").text, "Try Demo")
            compare(findChild(app, "watchDemoButton").text, "Watch Demo")
            TestSupport.setImported()
            verify(!demo.visible)
        }
    }
}
