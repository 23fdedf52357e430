import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoMediaTest

// The window's open and save dialog with the keyboard, as a user types into it: the name field has the
// focus and Enter accepts; a name, a relative, an absolute or a "~" path is taken; a folder is opened;
// whatever cannot be saved or opened is said; an existing file is replaced only after a second Save.
Item {
    id: top
    width: 1000
    height: 800

    Component {
        id: dialogComponent
        FileChooserDialog {}
    }

    TestCase {
        name: "FileChooser"
        when: windowShown

        property var dialog: null
        property var accepted: []

        function init() {
            accepted = []
        }

        function show(saving, folder, name) {
            dialog = createTemporaryObject(dialogComponent, top, {
                saving: saving, currentFolder: folder, suggestedName: name || "",
                title: saving ? "Choose Export Path" : "Choose Image",
                nameFilters: saving ? ["PNG or JPEG image (*.png *.jpg *.jpeg)"] : ["Images (*.png *.jpg)"]
            })
            dialog.accepted.connect(() => accepted.push(dialog.selectedFile.toString()))
            dialog.open()
            tryCompare(dialog, "opened", true)
            tryVerify(() => dialog.fileNameField.activeFocus)
            return dialog
        }

        function type(text) {
            for (const c of text)
                keyClick(c)
        }

        function replaceName(text) {
            keySequence(StandardKey.SelectAll)
            type(text)
        }

        function message() {
            const label = findChild(dialog.footer, "fileDialogMessage")
            return label.visible ? label.text : ""
        }

        // An empty folder: Save is there at once and Enter saves under the suggested name.
        function test_saveInAnEmptyFolderWithEnter() {
            const folder = Support.folder("empty")
            show(true, folder, "Vellumo-shot.png")
            verify(findChild(dialog.contentItem, "folderEmpty").visible)
            verify(findChild(dialog.footer, "fileDialogAccept").enabled)
            compare(dialog.fileNameField.selectedText, "Vellumo-shot")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(accepted, [folder + "/Vellumo-shot.png"])
        }

        function test_typedPaths_data() {
            return [
                { tag: "name", typed: "mine.png", expected: "start/mine.png" },
                { tag: "relative", typed: "sub/rel.png", expected: "start/sub/rel.png" },
                { tag: "up", typed: "../other/up.png", expected: "other/up.png" },
                { tag: "absolute", typed: "ABS/abs.jpg", expected: "other/abs.jpg" },
                { tag: "home", typed: "~/home.png", expected: "HOME/home.png" }
            ]
        }
        function test_typedPaths(data) {
            const start = Support.folder("start")
            Support.folder("start/sub")
            const other = Support.folder("other")
            const otherPath = other.toString().replace("file://", "")
            show(true, start, "Vellumo-shot.png")
            replaceName(data.typed.replace("ABS", otherPath))
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            const base = start.toString().replace(/\/start$/, "")
            const expected = data.expected.startsWith("HOME")
                             ? "file://" + Support.homePath() + data.expected.substring(4)
                             : base + "/" + data.expected
            compare(accepted, [expected])
        }

        function test_missingFolderIsSaid() {
            show(true, Support.folder("start"), "Vellumo-shot.png")
            replaceName("/no/such/folder/x.png")
            keyClick(Qt.Key_Return)
            compare(message(), "The folder “/no/such/folder” does not exist")
            verify(dialog.opened)
            compare(accepted, [])
            // Typing again clears it.
            keyClick(Qt.Key_Backspace)
            compare(message(), "")
        }

        // A folder typed or double-clicked is opened; the name comes back.
        function test_typedFolderIsOpened() {
            const start = Support.folder("nav")
            Support.folder("nav/inner", ["a.png"])
            show(true, start, "Vellumo-shot.png")
            replaceName("inner")
            keyClick(Qt.Key_Return)
            compare(dialog.currentFolder, start + "/inner")
            verify(dialog.opened)
            compare(dialog.fileNameField.text, "Vellumo-shot.png")
            tryVerify(() => findChild(dialog.contentItem, "file:a.png") !== null)
            mouseClick(findChild(dialog.header, "parentFolderButton"))
            compare(dialog.currentFolder, start)
        }

        function test_existingFileIsReplacedOnlyAfterASecondSave() {
            const folder = Support.folder("full", ["taken.png"])
            show(true, folder, "taken.png")
            keyClick(Qt.Key_Return)
            compare(message(), "“taken.png” already exists. Save again to replace it.")
            compare(findChild(dialog.footer, "fileDialogAccept").text, "Replace")
            verify(dialog.opened)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(accepted, [folder + "/taken.png"])
        }

        function test_openNeedsAnExistingFile() {
            const folder = Support.folder("pics", ["shot.PNG", "notes.txt"])
            show(false, folder)
            verify(!findChild(dialog.footer, "fileDialogAccept").enabled)
            // The filter matches in any case and leaves other files out.
            tryVerify(() => findChild(dialog.contentItem, "file:shot.PNG") !== null)
            verify(findChild(dialog.contentItem, "file:notes.txt") === null)
            type("nope.png")
            keyClick(Qt.Key_Return)
            compare(message(), "There is no file “nope.png”")
            mouseClick(findChild(dialog.contentItem, "file:shot.PNG"))
            compare(dialog.fileNameField.text, "shot.PNG")
            mouseClick(findChild(dialog.footer, "fileDialogAccept"))
            tryCompare(dialog, "visible", false)
            compare(accepted, [folder + "/shot.PNG"])
        }

        function test_escapeCancels() {
            show(true, Support.folder("esc"), "x.png")
            let rejected = false
            dialog.rejected.connect(() => rejected = true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            verify(rejected)
            compare(accepted, [])
        }

        // Short names for what is offered; the patterns stay out of the label.
        function test_filterShowsItsName() {
            show(true, Support.folder("f"), "x.png")
            compare(findChild(dialog.footer, "fileFilter").currentText, "PNG or JPEG image")
        }
    }
}
