import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The filter strip: 43 tiles previewing the filters, the sample picture before an import, the selected
// border, and the keyboard.
Item {
    id: root
    width: 900
    height: 200

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: stripComponent
        FilterControls { width: 860 }
    }

    TestCase {
        name: "FilterControls"
        when: windowShown

        property var strip: null

        function init() {
            root.width = 900
            LayoutTestSupport.resetState()
            strip = createTemporaryObject(stripComponent, root)
            verify(strip)
        }

        function tile(name) {
            const found = findChild(strip, "filter:" + name)
            verify(found, name)
            return found
        }

        function test_sampleBeforeAnImport() {
            compare(strip.count, 43)
            const first = tile("No Filter")
            verify(!first.enabled)
            compare(first.opacity, 0.5)
            verify(!first.selected)
            const picture = findChild(first, "filterTile")
            compare(String(picture.picture), "image://filters/" + FilterThumbnails.generation + "/0")
            const image = picture.children[0]
            tryCompare(image, "status", Image.Ready, 5000)
            compare(image.sourceSize.width, 100) // the sample is 100 wide
        }

        function test_selectingAFilter() {
            LayoutTestSupport.importPicture(1920, 1080)
            const amaro = tile("Amaro")
            verify(amaro.enabled)
            verify(tile("No Filter").selected)
            mouseClick(amaro)
            compare(EditorController.filter, "Amaro")
            verify(amaro.selected)
            verify(!tile("No Filter").selected)
            compare(findChild(amaro, "filterTile").selected, true)
            compare(amaro.ToolTip.text, "Amaro")
            // The previews are of the imported image now.
            const image = findChild(amaro, "filterTile").children[0]
            tryCompare(image, "status", Image.Ready, 5000)
            compare(image.sourceSize, Qt.size(178, 100))
        }

        function test_keyboard() {
            LayoutTestSupport.importPicture(640, 480)
            strip.forceActiveFocus()
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(EditorController.filter, "No Filter")
            keyClick(Qt.Key_Space)
            compare(EditorController.filter, "Brooklyn")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Return)
            compare(EditorController.filter, "Amaro")
        }

        function test_slideInOnNarrowWindows() {
            root.width = 500
            const narrow = createTemporaryObject(stripComponent, root, {width: 480})
            const cell = findChild(narrow, "filter:No Filter").parent.parent
            verify(cell.animate)
            compare(cell.startOffset, Qt.point(50, 0))
            tryCompare(cell, "translationX", 0, 2000)
            root.width = 900
            const wide = createTemporaryObject(stripComponent, root)
            verify(!findChild(wide, "filter:No Filter").parent.parent.animate)
        }
    }
}
