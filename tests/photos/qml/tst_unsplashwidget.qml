import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

Item {
    id: root
    width: 420
    height: 800

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: widgetComponent
        UnsplashWidget { width: root.width }
    }

    TestCase {
        name: "UnsplashWidget"
        when: windowShown

        property var widget: null

        function init() {
            PhotosTest.resetState()
            tryVerify(() => ImageControlsController.items.length === 9 + 30, 5000)
            widget = createTemporaryObject(widgetComponent, root)
        }

        function submit(text) {
            widget.field.forceActiveFocus()
            widget.field.selectAll()
            keySequence("Backspace")
            for (const c of text)
                keyClick(c)
            keyClick(Qt.Key_Return)
        }

        function test_searchShowsTheResultsOfTheFakeService() {
            compare(widget.controller.status, UnsplashWidgetController.Success)
            submit("sea")
            tryCompare(widget.controller, "status", UnsplashWidgetController.Success, 5000)
            compare(PhotosTest.lastQuery("random"), "sea")
            compare(widget.results.count, 30)
            const card = findChild(widget.results, "photoCard_0")
            verify(card)
            compare(card.modelData.urls.thumb, PhotosTest.address + "/images/phq0-thumb.jpg")
            const byline = findChild(card, "byline")
            compare(byline.contentItem.text, "By: Maya")
        }

        function test_feelingLuckySearchesForAbstractBackgrounds() {
            mouseClick(findChild(widget, "feelingLuckyButton"))
            tryCompare(widget.controller, "status", UnsplashWidgetController.Success, 5000)
            compare(PhotosTest.lastQuery("random"), "Abstract Backgrounds")
        }

        function test_anErrorShowsEmptyResult() {
            PhotosTest.answerRandom(403, '{"errors":["Rate Limit Exceeded"]}')
            submit("sea")
            tryCompare(widget.controller, "status", UnsplashWidgetController.Error, 5000)
            const message = findChild(widget, "searchMessage")
            verify(message.visible)
            compare(message.text, "Empty Result")
            verify(!findChild(widget, "searchResults").visible)
        }

        function test_progressShowsWhileSearching() {
            widget.controller.search("slow")
            verify(findChild(widget, "searchProgress").visible)
            tryCompare(widget.controller, "status", UnsplashWidgetController.Success, 5000)
            verify(!findChild(widget, "searchProgress").visible)
        }

        function test_choosingACardSetsTheBackgroundAndReportsTheDownload() {
            PhotosTest.setImported()
            tryCompare(widget.results, "count", 30)
            const card = findChild(widget.results, "photoCard_1")
            waitForRendering(widget)
            mouseClick(findChild(card, "chooseArea"), 100, 20)
            tryCompare(EditorController, "backgroundUrl", PhotosTest.address + "/images/ph1.jpg", 5000)
            compare(EditorController.backgroundType, BackgroundType.Url)
            tryVerify(() => PhotosTest.requests("download") === 1, 5000)
            compare(PhotosTest.lastPath("download"), "/photos/ph1/download")
        }
    }
}
