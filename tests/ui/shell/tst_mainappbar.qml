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
        id: screenComponent
        MainScreen { anchors.fill: parent }
    }

    TestCase {
        name: "MainAppBar"
        when: windowShown

        property var screen: null

        function init() {
            TestSupport.resetState()
            screen = createTemporaryObject(screenComponent, root)
            verify(screen)
        }

        function button(name) {
            const found = findChild(screen, name)
            verify(found, name)
            return found
        }

        function menuLabels(popupButton) {
            mouseClick(popupButton)
            const menu = popupButton.menu
            tryCompare(menu, "opened", true)
            const labels = []
            for (let i = 0; i < menu.count; ++i)
                labels.push(menu.itemAt(i).text)
            menu.close()
            tryCompare(menu, "visible", false)
            return labels
        }

        function test_moreOptionsBeforeAndAfterImportAndTilt() {
            const more = button("moreOptionsMenu")
            compare(menuLabels(more), ["Need help?"])
            verify(findChild(screen, "demoButtons").visible)

            TestSupport.setImported()
            compare(menuLabels(more), ["Export original image", "Need help?", "Reset"])
            verify(!findChild(screen, "demoButtons").visible)

            EditorController.mediaTilt = Qt.point(0.3, -0.2)
            compare(menuLabels(more), ["Export original image", "Reset 3D tilt", "Need help?", "Reset"])

            // Choosing "Reset 3D tilt" puts the tilt back.
            mouseClick(more)
            tryCompare(more.menu, "opened", true)
            mouseClick(more.menu.itemAt(1))
            compare(EditorController.mediaTilt, Qt.point(0, 0))
        }

        function test_resetPromptResetsTheDesign() {
            TestSupport.setImported()
            const more = button("moreOptionsMenu")
            mouseClick(more)
            tryCompare(more.menu, "opened", true)
            mouseClick(more.menu.itemAt(2)) // "Reset"
            const prompt = findChild(screen, "resetPrompt")
            tryCompare(prompt, "opened", true)
            compare(findChild(prompt.header, "dialogTitle").text, "Reset")
            // Cancel leaves the design alone.
            mouseClick(findChild(prompt.footer, "cancelButton"))
            tryCompare(prompt, "visible", false)
            verify(EditorController.isReady)
            MainScreenController.showResetPrompt()
            tryCompare(prompt, "opened", true)
            mouseClick(findChild(prompt.footer, "resetButton"))
            tryCompare(prompt, "visible", false)
            verify(!EditorController.hasMedia)
        }

        function test_captureMenuOnWindows() {
            TestSupport.setPlatform("windows")
            const labels = menuLabels(button("captureMenu"))
            compare(labels.length, 4)
            compare(labels[0], "Snip")
            compare(labels[2], "Snip (Don't hide)")
            compare(labels[3], "Delay: off")
        }

        // The delay entry steps through off, 3, 5 and 10 seconds, and back to off.
        function test_captureDelayEntry() {
            TestSupport.setPlatform("linux")
            const capture = button("captureMenu")
            for (const expected of ["Delay: 3 s", "Delay: 5 s", "Delay: 10 s", "Delay: off"]) {
                mouseClick(capture)
                tryCompare(capture.menu, "opened", true)
                mouseClick(capture.menu.itemAt(4))
                tryCompare(capture.menu, "visible", false)
                compare(menuLabels(capture)[4], expected)
            }
        }

        function test_captureMenuOnLinux() {
            TestSupport.setPlatform("linux")
            compare(menuLabels(button("captureMenu")),
                    ["Portion", "Window", "Full screen", "Portion (Don't hide)", "Delay: off"])
            // The entry reaches the capture service, and the grab starts only once the menu is off the
            // screen (closed, its fade-out done).
            TestSupport.clearLog()
            const capture = button("captureMenu")
            mouseClick(capture)
            tryCompare(capture.menu, "opened", true)
            let menuShownAtGrab = null
            const watch = () => {
                if (menuShownAtGrab === null && logged("ScreenshotService: capturing: screen"))
                    menuShownAtGrab = capture.menu.visible
            }
            TestSupport.logLinesChanged.connect(watch)
            mouseClick(capture.menu.itemAt(2))
            tryVerify(() => logged("ScreenshotService: takeScreenshot: screen, hide: false"), 2000,
                      TestSupport.logLines.join("\n"))
            tryVerify(() => menuShownAtGrab !== null, 2000, TestSupport.logLines.join("\n"))
            TestSupport.logLinesChanged.disconnect(watch)
            compare(menuShownAtGrab, false)
        }

        function logged(line) {
            return TestSupport.logLines.indexOf(line) >= 0
        }

        // Ctrl+O (the open dialog of projects and pictures) and Ctrl+V reach the import; Ctrl+S and Ctrl+C only once there is a design to export;
        // a focused text field keeps its own paste.
        function test_windowKeys() {
            TestSupport.clearLog()
            keySequence(StandardKey.Paste)
            tryVerify(() => logged("EditorController: null pasted image"), 2000, TestSupport.logLines.join("\n"))
            keySequence(StandardKey.Open)
            tryVerify(() => logged("ProjectController: no window to show the file dialog"), 2000,
                      TestSupport.logLines.join("\n"))
            verify(!EditorController.session.isImporting)
            verify(!findChild(screen, "exportShortcut").enabled)
            verify(!findChild(screen, "copyShortcut").enabled)
            TestSupport.setImported()
            verify(findChild(screen, "exportShortcut").enabled)
            verify(findChild(screen, "copyShortcut").enabled)

            const field = createTemporaryQmlObject("import QtQuick.Controls; TextField {}", root)
            field.forceActiveFocus()
            TestSupport.clearLog()
            keySequence(StandardKey.Paste)
            wait(50)
            verify(!logged("EditorController: null pasted image"), TestSupport.logLines.join("\n"))
        }

        function test_exportDisabledWhileNotReadyAndWhileExporting() {
            const exportMenu = button("exportMenu")
            verify(!exportMenu.enabled)
            TestSupport.setImported()
            verify(exportMenu.enabled)
            verify(!exportMenu.busy)
            EditorController.session.isExporting = true
            verify(!exportMenu.enabled)
            verify(exportMenu.busy)
            // A click while exporting opens nothing.
            mouseClick(exportMenu)
            wait(50)
            verify(!exportMenu.menu.visible)
            EditorController.session.isExporting = false
            verify(exportMenu.enabled)
        }

        function test_importButtonSpinsAndIsDisabledWhileImporting() {
            const importButton = button("importButton")
            verify(importButton.enabled)
            compare(importButton.ToolTip.text, "Import Image")
            EditorController.session.isImporting = true
            verify(!importButton.enabled)
            EditorController.session.isImporting = false
            TestSupport.setImported()
            compare(importButton.ToolTip.text, "Replace Image")
        }

        function test_leadingButtonOpensTheSidePanel() {
            const leading = button("leadingButton")
            const panel = findChild(screen, "sidePanel")
            compare(panel.width, 0)
            mouseClick(leading)
            verify(MainScreenController.sidePanelOpen)
            verify(!MainScreenController.sidePanelShown)
            tryCompare(panel, "width", 400)
            tryCompare(MainScreenController, "sidePanelShown", true)
            compare(leading.contentItem.name, "menu_open")
            mouseClick(leading)
            verify(!MainScreenController.sidePanelShown)
            tryCompare(panel, "width", 0)
            compare(leading.contentItem.name, "menu")
        }
    }
}
