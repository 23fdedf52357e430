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

    OverlayHost {
        id: host
        anchors.fill: parent
    }

    Component {
        id: stripComponent
        SolidControls { width: root.width }
    }

    TestCase {
        name: "SolidControls"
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

        property var strip: null

        function init() {
            TestSupport.resetState()
            strip = createTemporaryObject(stripComponent, root)
            waitForRendering(strip)
        }

        function cleanup() {
            if (host.sheet)
                host.sheet.close()
            tryCompare(host, "sheet", null)
            root.width = 1280
        }

        function tile(entry) {
            strip.positionViewAtIndex(entry - 1, ListView.Contain)
            const found = findChild(strip, "solidTile_" + entry)
            verify(found !== null, "tile " + entry)
            return found
        }

        function test_stripHasThePickerAndThirtyFiveTiles() {
            compare(strip.count, 35)
            verify(strip.headerItem !== null)
            compare(strip.headerItem.objectName, "pickerButton")
            compare(strip.headerItem.label, "Picker")
            compare(strip.headerItem.tooltip, "Color Picker")
            compare(tile(1).label, "#ffffff")
            compare(tile(1).tooltip, "#ffffffff")
            compare(tile(18).label, "#f44336")
            compare(tile(18).tooltip, "#fff44336")
            compare(tile(35).label, "#607d8b")
            compare(tile(35).tooltip, "#ff607d8b")
            compare(strip.height, 50)
        }

        function test_tilesAndPickerAreInertBeforeAnImport() {
            const white = tile(1)
            compare(white.opacity, 0.5)
            compare(strip.headerItem.opacity, 0.5)
            tap(tile(23))
            compare(EditorController.backgroundType, BackgroundType.None)
            tap(strip.headerItem)
            wait(50)
            compare(host.sheet, null)
            // A background alone is not enough: the image is needed too.
            EditorController.backgroundType = BackgroundType.Gradient
            tap(tile(23))
            compare(EditorController.backgroundType, BackgroundType.Gradient)
        }

        function test_tileMakesTheBackgroundSolidWhateverItWas_data() {
            return [
                { tag: "stock photo", before: BackgroundType.Url },
                { tag: "gradient", before: BackgroundType.Gradient },
                { tag: "uploaded picture", before: BackgroundType.File },
            ]
        }
        function test_tileMakesTheBackgroundSolidWhateverItWas(data) {
            TestSupport.setImported()
            EditorController.backgroundType = data.before
            const blue = tile(23)
            compare(blue.opacity, 1)
            tap(blue)
            compare(EditorController.backgroundType, BackgroundType.Solid)
            verify(ColorText.sameColor(EditorController.solidColor, "#2196F3"))
        }

        function test_selectedTileFollowsTheSolidColour() {
            TestSupport.setImported()
            // White is the default solid colour.
            verify(tile(1).selected)
            verify(!tile(23).selected)
            tap(tile(23))
            verify(tile(23).selected)
            verify(!tile(1).selected)
            compare(findChild(tile(23), "swatch").border.width, 2)
            compare(findChild(tile(1), "swatch").border.width, 0.3)
        }

        function test_pickerChangesTheBackgroundLiveAndKeepsTheLastColour() {
            TestSupport.setImported()
            EditorController.solidColor = "#4CAF50"
            tap(strip.headerItem)
            tryVerify(() => host.sheet !== null && host.sheet.opened)
            compare(findChild(host.sheet.contentItem, "sheetTitle").text, "Color Picker")
            const picker = findChild(host.sheet.contentItem, "customColorPicker")
            compare(ColorText.hexArgb(picker.color), "FF4CAF50")
            // Nothing changes by opening.
            compare(EditorController.backgroundType, BackgroundType.Url)
            ColorText.setClipboard("0xFF000000")
            findChild(picker, "colorWheel").forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(EditorController.backgroundType, BackgroundType.Solid)
            verify(ColorText.sameColor(EditorController.solidColor, "#000000"))
            tap(findChild(picker, "shade_2"))
            const last = ColorText.hexArgb(picker.color)
            compare(ColorText.hexArgb(EditorController.solidColor), last)
            host.sheet.close()
            tryCompare(host, "sheet", null)
            compare(ColorText.hexArgb(EditorController.solidColor), last)
        }

        // Below 800 wide the tiles slide in from 50 to the right; wider, they simply show.
        function test_narrowWindowsAnimateTheTiles_data() {
            return [
                { tag: "narrow", width: 420, animate: true },
                { tag: "wide", width: 1280, animate: false },
            ]
        }
        function test_narrowWindowsAnimateTheTiles(data) {
            root.width = data.width
            const fresh = createTemporaryObject(stripComponent, root)
            const wrapper = findChild(fresh, "solidTile_1").parent.parent
            compare(wrapper.animate, data.animate)
            compare(wrapper.startOffset, Qt.point(50, 0))
            // Either way the tile ends fully shown in its place.
            tryCompare(wrapper, "opacityValue", 1)
            tryCompare(wrapper, "translationX", 0)
        }
    }
}
