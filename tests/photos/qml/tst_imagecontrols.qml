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
        id: controlsComponent
        ImageControls { width: root.width; height: 50 }
    }

    TestCase {
        name: "ImageControls"
        when: windowShown

        property var controls: null

        function init() {
            PhotosTest.resetState()
            controls = createTemporaryObject(controlsComponent, root)
            // The start-up photos have arrived from the fake service.
            tryVerify(() => ImageControlsController.items.length === 9 + 30, 5000)
            waitForRendering(controls)
        }

        function cleanup() {
            if (controls && controls.searchSheet)
                controls.searchSheet.close()
        }

        function tileAt(index) {
            controls.strip.positionViewAtIndex(index, ListView.Beginning)
            wait(0)
            const tile = findChild(controls, "photoTile_" + index)
            verify(tile, "tile " + index)
            return tile
        }

        function pictureOf(tile) { return tile.child[0] }

        function test_tilesAndButtonsAreInertBeforeAnImport() {
            compare(EditorController.isReady, false)
            const unsplash = findChild(controls, "unsplashButton")
            const upload = findChild(controls, "uploadButton")
            const tile = tileAt(2)
            for (const item of [unsplash, upload, tile])
                compare(item.opacity, 0.5)
            mouseClick(tile)
            mouseClick(unsplash)
            wait(100)
            compare(EditorController.backgroundUrl, "")
            compare(controls.searchSheet, null)
        }

        function test_stripListsTheBuiltInPhotosThenTheFetchedOnes() {
            const items = ImageControlsController.items
            compare(items[0].regular, "qrc:/vellumo/media/backgrounds/aurora.jpg")
            compare(items[9].regular, PhotosTest.address + "/images/ph0.jpg")
            compare(tileAt(0).tooltip, "Aurora")
            const fetched = tileAt(9)
            compare(fetched.tooltip, "Maya Lindqvist")
            // Network thumbnails come through the shared picture loader.
            compare(String(pictureOf(fetched).picture),
                    "image://remote/" + encodeURIComponent(PhotosTest.address + "/images/ph0-thumb.jpg"))
            compare(String(pictureOf(tileAt(1)).picture), "qrc:/vellumo/media/backgrounds/dunes-thumb.jpg")
        }

        function test_choosingATileSetsTheBackgroundAndMarksOnlyThatTile() {
            PhotosTest.setImported()
            const items = ImageControlsController.items
            const tile = tileAt(3)
            compare(tile.opacity, 1)
            mouseClick(tile)
            tryCompare(EditorController, "backgroundUrl", items[3].regular)
            compare(EditorController.backgroundType, BackgroundType.Url)
            tryCompare(pictureOf(tileAt(3)), "selected", true)
            compare(pictureOf(tileAt(0)).selected, false)
            // A fetched photo, loaded from the fake service first.
            const fetched = tileAt(11)
            mouseClick(fetched)
            tryCompare(EditorController, "backgroundUrl", items[11].regular, 5000)
            tryCompare(pictureOf(tileAt(11)), "selected", true)
            compare(pictureOf(tileAt(3)).selected, false)
            // After a solid colour no tile is marked.
            EditorController.backgroundType = BackgroundType.Solid
            compare(pictureOf(tileAt(11)).selected, false)
        }

        function test_theUnsplashButtonOpensTheSheetWithTheStripsPhotos() {
            PhotosTest.setImported()
            mouseClick(findChild(controls, "unsplashButton"))
            tryVerify(() => controls.searchSheet !== null && controls.searchSheet.opened)
            const widget = controls.searchSheet.contentItem
            compare(widget.objectName, "unsplashWidget")
            compare(widget.controller.status, UnsplashWidgetController.Success)
            compare(widget.results.count, 30)
            // Closing discards the sheet and its controller.
            controls.searchSheet.close()
            tryCompare(controls, "searchSheet", null)
        }
    }
}
