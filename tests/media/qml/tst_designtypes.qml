import QtQuick
import QtTest
import Vellumo
import VellumoMediaTest

// What the panels bind to: the design's kinds as enumerations, the session beside the design, and the
// import operations on MediaController.
TestCase {
    name: "DesignTypes"

    function init() {
        Support.resetEditor()
    }

    function test_kindsAreEnumerations() {
        compare(EditorController.mediaType, MediaType.None)
        compare(EditorController.backgroundType, BackgroundType.None)
        compare(EditorController.gradientType, GradientType.Linear)
        EditorController.backgroundType = BackgroundType.Solid
        compare(EditorController.backgroundType, BackgroundType.Solid)
        verify(EditorController.hasBackground)
        EditorController.gradientType = GradientType.Radial
        compare(EditorController.gradientType, GradientType.Radial)
        verify(BackgroundType.Url !== BackgroundType.File)
    }

    function test_theSessionIsNotTheDesign() {
        let designChanges = 0
        const count = () => designChanges++
        EditorController.designChanged.connect(count)
        EditorController.session.activeTab = EditorSession.Filters
        EditorController.session.zoom = 50
        compare(designChanges, 0)
        EditorController.filter = "Inkwell"
        compare(designChanges, 1)
        EditorController.designChanged.disconnect(count)
        EditorController.reset()
        compare(EditorController.session.activeTab, EditorSession.Images)
        compare(EditorController.session.zoom, 100)
        compare(EditorController.filter, "No Filter")
    }

    function test_importThroughMediaController() {
        MediaController.decodeMedia(Support.pictureBytes(90, 60))
        tryCompare(EditorController, "mediaSize", Qt.size(90, 60))
        compare(EditorController.mediaType, MediaType.File)
        compare(EditorController.canvasSize, Qt.size(90, 67.5))
        compare(EditorController.session.canvasWidthController, "90")
        compare(EditorController.session.canvasHeightController, "67")
    }
}
