import QtQuick
import QtTest
import Vellumo
import VellumoMediaTest

// The import panel's texts and arrangement per platform and width, and the file dialogs it leads to.
Item {
    id: top
    width: 1000
    height: 800

    MediaDialogs {
        id: dialogs
    }

    Component {
        id: widgetComponent
        ImportWidget {}
    }

    TestCase {
        name: "ImportWidget"
        when: windowShown

        function init() {
            Support.setPlatform("linux")
            Support.resetEditor()
            Utils.windowWidth = 1000
        }

        function cleanup() {
            Support.setPlatform("")
            // A dialog still fading out would take the next test's first click.
            tryVerify(() => !findChild(dialogs, "mediaOpenDialog").visible && !findChild(dialogs, "mediaSaveDialog").visible)
        }

        // Ends the dialog as if the user had chosen `url`: the dialog's own accept() would take the file
        // from its list view, which a test cannot click reliably on the offscreen platform.
        function choose(dialog, url) {
            dialog.selectedFile = url
            dialog.accepted()
            dialog.close()
        }

        function widget() {
            return createTemporaryObject(widgetComponent, top)
        }

        function test_wideDesktop() {
            const w = widget()
            compare(findChild(w, "importTitle").text, "Import Image")
            compare(findChild(w, "importHint").text, "Get started by importing your image")
            verify(findChild(w, "importDropZone").visible)
            verify(!findChild(w, "importButton").visible)
            compare(findChild(w, "importDropText").text, "Drag and drop your image here")
            EditorController.session.isDragging = true
            compare(findChild(w, "importDropText").text, "Don't be shy. Drop it now 😎")
            EditorController.session.isDragging = false
            compare(findChild(w, "importHotkey").text, "Or take a screenshot Alt + ⌘⇧P")
        }

        function test_narrowWindowHasTheButton() {
            Utils.windowWidth = 600
            const w = widget()
            verify(!findChild(w, "importDropZone").visible)
            verify(findChild(w, "importButton").visible)
            verify(findChild(w, "importHotkey").visible)
        }

        // A desktop without global shortcuts (a Wayland desktop without the portal's) gets no hint of one.
        function test_noHotkeyHintWithoutHotkeys() {
            const w = widget()
            verify(findChild(w, "importHotkey").visible)
            Support.setHotkeysWork(false)
            verify(!findChild(w, "importHotkey").visible)
            Support.setHotkeysWork(true)
            verify(findChild(w, "importHotkey").visible)
        }

        function test_macHotkey() {
            Support.setPlatform("macos")
            compare(findChild(widget(), "importHotkey").text, "Or take a screenshot ⌘⇧P")
        }

        function test_phone() {
            Support.setPlatform("android")
            const w = widget()
            compare(findChild(w, "importHint").text,
                    "Get started by importing your image or by sharing directly from gallery")
            verify(!findChild(w, "importDropZone").visible)
            verify(findChild(w, "importButton").visible)
            verify(!findChild(w, "importHotkey").visible)
        }

        function test_tapOpensTheImageDialog() {
            const w = widget()
            mouseClick(findChild(w, "importDropZone"))
            verify(EditorController.session.isImporting)
            tryVerify(() => dialogs.openId >= 0)
            const dialog = findChild(dialogs, "mediaOpenDialog")
            compare(dialog.title, "Choose Image")
            compare(dialog.nameFilters, ["Images (*.bmp *.gif *.jpeg *.jpg *.png)"])
            choose(dialog, Support.picture(120, 80))
            tryVerify(() => !EditorController.session.isImporting)
            tryCompare(EditorController, "mediaSize", Qt.size(120, 80))
            compare(EditorController.canvasSize, Qt.size(120, 90))
            compare(dialogs.openId, -1)
        }

        function test_cancelledDialog() {
            MediaController.importMedia()
            tryVerify(() => dialogs.openId >= 0)
            findChild(dialogs, "mediaOpenDialog").reject()
            verify(!EditorController.session.isImporting)
            verify(!EditorController.hasMedia)
        }

        function test_saveDialogSuggestsTheName() {
            MediaController.importMedia()
            tryVerify(() => dialogs.openId >= 0)
            const open = findChild(dialogs, "mediaOpenDialog")
            choose(open, Support.picture(64, 48))
            tryVerify(() => EditorController.isReady)
            MediaController.exportDesign()
            verify(EditorController.session.isExporting)
            tryVerify(() => dialogs.saveId >= 0, 20000)
            const save = findChild(dialogs, "mediaSaveDialog")
            compare(save.title, "Choose Export Path")
            compare(save.nameFilters, ["PNG or JPEG image (*.png *.jpg *.jpeg)"])
            verify(/\/Vellumo-[A-Z][a-z]{2}-\d\d-\d{4}_\d\d-\d\d-\d\d_[AP]M\.png$/.test(save.selectedFile.toString()))
            save.reject()
            verify(!EditorController.session.isExporting)
        }

        function test_savedUnderATypedName() {
            MediaController.importMedia()
            tryVerify(() => dialogs.openId >= 0)
            choose(findChild(dialogs, "mediaOpenDialog"), Support.picture(64, 48))
            tryVerify(() => EditorController.isReady)
            MediaController.exportDesign()
            tryVerify(() => dialogs.saveId >= 0, 20000)
            const target = Support.bareSavePath("typed.jpg")
            choose(findChild(dialogs, "mediaSaveDialog"), target)
            tryVerify(() => !EditorController.session.isExporting)
            verify(Support.isPng(target))
        }
    }
}
