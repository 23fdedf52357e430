import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// Tile labels that fit the narrow window's tiles, and option sheets that rise whole and centred under
// the page they belong to.
Item {
    id: root
    width: 1280
    height: 850

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    Component {
        id: tileComponent
        BarButton {
            tapAction: () => {}
        }
    }

    TestCase {
        name: "SmallFaults"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
        }

        function start(width) {
            root.width = width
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
            root.width = 1280
        }

        function showTab(value) {
            if (EditorController.session.activeTab === value)
                return
            const bar = findChild(app, "tabBar")
            const found = findChild(app, "tab_" + value)
            const at = found.mapToItem(bar.contentItem, 0, 0)
            bar.contentX = Math.max(0, Math.min(at.x - 20, bar.contentWidth - bar.width))
            mouseClick(found)
        }

        function test_tileLabelsFit_data() {
            const rows = []
            for (const width of [1280, 420]) {
                rows.push({ tag: "Unsplash at " + width, width: width, tab: EditorSession.Images, tile: "unsplashButton" })
                rows.push({ tag: "Upload at " + width, width: width, tab: EditorSession.Images, tile: "uploadButton" })
                rows.push({ tag: "Auto at " + width, width: width, tab: EditorSession.Gradients, tile: "autoButton" })
                rows.push({ tag: "Options at " + width, width: width, tab: EditorSession.Gradients, tile: "optionsButton" })
                rows.push({ tag: "Picker at " + width, width: width, tab: EditorSession.Solids, tile: "pickerButton" })
                rows.push({ tag: "colour code at " + width, width: width, tab: EditorSession.Solids, tile: "solidTile_2" })
            }
            return rows
        }

        function test_tileLabelsFit(data) {
            start(data.width)
            showTab(data.tab)
            let tile = null
            tryVerify(() => (tile = findChild(app, data.tile)) !== null && tile.visible)
            const label = findChild(tile, "tileLabel")
            tryVerify(() => label.width > 0)
            verify(!label.truncated, label.text + " is cut at " + label.width)
            verify(label.font.pixelSize >= 8)
        }

        // What cannot fit even at the smallest size is cut, and shows whole in the tooltip.
        function test_cutLabelShowsWhole() {
            const tile = createTemporaryObject(tileComponent, root, { label: "A label far too long for any tile" })
            tryVerify(() => findChild(tile, "tileLabel").truncated)
            compare(tile.shownTooltip, "A label far too long for any tile")
            tile.tooltip = "What it does"
            compare(tile.shownTooltip, "A label far too long for any tile\nWhat it does")
            tile.label = "Short"
            compare(tile.shownTooltip, "What it does")
        }

        function test_optionSheetRisesWholeUnderItsPage_data() {
            return [
                { tag: "wide, side panel open", width: 1280, panel: true, centre: 400 + (1280 - 400) / 2 },
                { tag: "wide", width: 1280, panel: false, centre: 640 },
                { tag: "narrow", width: 420, panel: false, centre: 210 },
            ]
        }

        function test_optionSheetRisesWholeUnderItsPage(data) {
            start(data.width)
            if (data.panel) {
                mouseClick(findChild(app, "leadingButton"))
                tryVerify(() => MainScreenController.sidePanelShown)
            }
            showTab(EditorSession.Annotations)
            mouseClick(findChild(app, "drawChip"))
            let sheet = null
            tryVerify(() => (sheet = app.overlayHost.sheet) !== null && sheet.opened && sheet.reveal === 1)
            compare(findChild(sheet.contentItem, "sheetTitle").text, "Brush Options")
            fuzzyCompare(sheet.x + sheet.width / 2, data.centre, 1)
            verify(sheet.width <= 400)
            fuzzyCompare(sheet.y + sheet.height, root.height, 0.5)
            // Its content, all of it, inside the sheet.
            const last = findChild(sheet.contentItem, "strokeSlider")
            const at = last.mapToItem(root, 0, 0)
            verify(at.y + last.height <= root.height, "stroke slider at " + at.y)
        }
    }
}
