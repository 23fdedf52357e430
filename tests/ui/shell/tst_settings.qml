import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The settings screen over the real shell: a dialog on wide windows, a page on narrow ones.
Item {
    id: root
    width: 1280
    height: 950

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "Settings"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            Persistence.theme = "dark"
            Persistence.pixelRatio = 100.0
        }

        function cleanup() {
            Persistence.theme = "dark"
            TestSupport.setPlatform("")
        }

        function openSettings(width) {
            root.width = width
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            return showSettings()
        }

        // As the side menu opens it: a dialog at 800 and wider, a page below.
        function showSettings() {
            Utils.adaptiveRouteOpen("/settings")
            let screen = null
            if (root.width >= 800) {
                tryVerify(() => app.routeDialog !== null)
                tryCompare(app.routeDialog, "opened", true)
                tryVerify(() => (screen = findChild(app.routeDialog.contentItem, "settingsScreen")) !== null)
            } else {
                const stack = findChild(app, "pageStack")
                tryVerify(() => (screen = findChild(stack, "settingsScreen")) !== null)
                tryCompare(stack, "busy", false)
            }
            return screen
        }

        function expand(screen, name) {
            const section = findChild(screen, name)
            verify(section, name)
            section.expanded = true
            // Rows are placed at the next polish; a click before that lands where they are not yet.
            waitForItemPolished(section)
            wait(20)
            return section
        }

        function test_systemThemeIsChecked() {
            Persistence.theme = "system"
            const screen = openSettings(1280)
            const section = expand(screen, "themeSection")
            compare(section.subtitle, "System")
            verify(findChild(section, "theme_system").chosen)
            verify(!findChild(section, "theme_dark").chosen)
        }

        function test_qualityIsStoredAndShownAgain() {
            let screen = openSettings(1280)
            let section = expand(screen, "exportSection")
            const ultra = findChild(section, "quality_ultra")
            verify(findChild(section, "quality_medium").highlighted)
            mouseClick(ultra)
            compare(Persistence.pixelRatio, 200.0)
            Navigator.back()
            tryVerify(() => app.routeDialog === null)
            screen = showSettings()
            section = expand(screen, "exportSection")
            verify(findChild(section, "quality_ultra").highlighted)
            verify(!findChild(section, "quality_medium").highlighted)
        }

        function test_themeClosesTheDialogOnlyOnWideWindows_data() {
            return [{ tag: "dialog", width: 1280, closes: true }, { tag: "page", width: 420, closes: false }]
        }
        function test_themeClosesTheDialogOnlyOnWideWindows(data) {
            const screen = openSettings(data.width)
            const section = expand(screen, "themeSection")
            const settled = createTemporaryObject(signalSpy, root, { target: screen.controller,
                                                                    signalName: "themeSettled" })
            // By keyboard: the row takes the focus and Space chooses it.
            const light = findChild(section, "theme_light")
            light.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(Persistence.theme, "light")
            compare(screen.controller.themeName, "light")
            // The rest waits 200 ms, for the theme in force.
            wait(100)
            compare(settled.count, 0)
            settled.wait(1000)
            compare(AppService.isDark, false)
            if (data.closes) {
                tryVerify(() => app.routeDialog === null)
            } else {
                wait(100)
                compare(Navigator.currentRoute, "/settings")
                verify(screen.visible)
            }
        }

        function test_minimizeTitleAndAccountRowsPerPlatform_data() {
            return [
                { tag: "linux", platform: "linux", title: "Minimize to tray", canDelete: false },
                { tag: "windows", platform: "windows", title: "Minimize to tray", canDelete: false },
                { tag: "macos", platform: "macos", title: "Minimize to dock", canDelete: true }
            ]
        }
        function test_minimizeTitleAndAccountRowsPerPlatform(data) {
            TestSupport.setPlatform(data.platform)
            const screen = openSettings(1280)
            const other = expand(screen, "otherSection")
            compare(findChild(other, "minimizeSwitch").text, data.title)
            compare(screen.controller.canDeleteAccount, data.canDelete)
            verify(findChild(screen, "shortcutsSection").visible)
        }

        function test_shortcutsFromTheActionTable() {
            TestSupport.setPlatform("linux")
            const screen = openSettings(1280)
            const rows = screen.controller.shortcuts
            compare(rows.length, 7)
            compare(rows.map(r => r.keys), ["Alt + ⌘⇧P", "Alt + ⌘⇧O", "Alt + ⌘⇧W", "Alt + ⌘⇧F",
                                            "Alt + ⌘⇧C", "Alt + ⌘⇧V", "Alt + ⌘⇧E"])
            compare(rows[1].title, "Portion (Don't hide)")
            compare(rows[1].subtitle, "Capture a portion of the screen")
            compare(rows[6].subtitle, "Export and save to a directory")
        }

        function test_diagnosticsWithNobodySignedIn() {
            const screen = openSettings(1280)
            const rows = screen.controller.diagnostics()
            compare(rows.map(r => r.label), ["User ID", "App Version", "Platform"])
            compare(rows[0].value, "")
            compare(rows[1].value, App.versionText)
            // Nothing to copy: no snack bar, the clipboard untouched.
            TestSupport.clearLog()
            verify(!screen.controller.copyDiagnostic("User ID"))
            verify(!screen.controller.copyDiagnostic("Platform"))
            screen.diagnosticsDialog.open()
            tryCompare(screen.diagnosticsDialog, "opened", true)
            compare(screen.diagnosticRows.count, 3)
            compare(screen.diagnosticRows.itemAt(0).objectName, "diagnostic_User ID")
            mouseClick(findChild(screen.diagnosticsDialog.footer, "diagnosticsOkay"))
            tryCompare(screen.diagnosticsDialog, "visible", false)
        }

        function test_launchAtStartupWritesTheAutostartEntry() {
            TestSupport.setPlatform("linux")
            const screen = openSettings(1280)
            const other = expand(screen, "otherSection")
            const launch = findChild(other, "launchSwitch")
            verify(launch.visible)
            // The switch shows what is registered (the first start registered the stored default).
            compare(launch.checked, screen.controller.launchAtStartup)
            if (launch.checked) {
                mouseClick(launch)
                tryCompare(launch, "checked", false)
            }
            mouseClick(launch)
            tryCompare(launch, "checked", true)
            verify(Persistence.launchAtStartup)
            verify(screen.controller.launchAtStartup)
            mouseClick(launch)
            tryCompare(launch, "checked", false)
            verify(!Persistence.launchAtStartup)
        }

        function test_keyboardOpensSections() {
            const screen = openSettings(1280)
            const section = findChild(screen, "otherSection")
            const header = findChild(section, "sectionHeader")
            header.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(section.expanded)
            const crash = findChild(section, "crashSwitch")
            const before = Persistence.crashReporting
            crash.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(Persistence.crashReporting, !before)
            keyClick(Qt.Key_Space)
            compare(Persistence.crashReporting, before)
        }

        // The lock switch asks for the PIN twice and stays off until both agree; off forgets the PIN.
        function test_lockSwitchAsksForAPin() {
            const screen = openSettings(1280)
            const section = expand(screen, "lockSection")
            const lockSwitch = findChild(section, "lockSwitch")
            verify(!lockSwitch.checked)
            verify(!findChild(section, "changePinRow").visible)
            mouseClick(lockSwitch)
            tryCompare(screen.pinDialog, "opened", true)
            verify(!lockSwitch.checked)
            keyClick(Qt.Key_1); keyClick(Qt.Key_2); keyClick(Qt.Key_3); keyClick(Qt.Key_4)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_4); keyClick(Qt.Key_3); keyClick(Qt.Key_2); keyClick(Qt.Key_1)
            keyClick(Qt.Key_Return)
            const error = findChild(screen.pinDialog.contentItem, "pinError")
            tryCompare(error, "text", "The PINs do not match")
            verify(screen.pinDialog.opened)
            verify(!AppLock.enabled)
            // Letters never reach the field.
            const repeat = findChild(screen.pinDialog.contentItem, "repeatPinField")
            repeat.clear()
            repeat.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(repeat.text, "")
            for (const key of [Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4])
                keyClick(key)
            mouseClick(findChild(screen.pinDialog.footer, "pinSave"))
            tryCompare(screen.pinDialog, "visible", false)
            verify(AppLock.enabled)
            tryCompare(lockSwitch, "checked", true)
            verify(findChild(section, "changePinRow").visible)
            // Off asks for the current PIN; a wrong one leaves the lock on.
            mouseClick(lockSwitch)
            tryCompare(screen.pinDialog, "opened", true)
            tryCompare(lockSwitch, "checked", true)
            const current = findChild(screen.pinDialog.contentItem, "currentPinField")
            verify(current.visible)
            verify(!findChild(screen.pinDialog.contentItem, "newPinField").visible)
            tryVerify(() => current.activeFocus)
            for (const key of [Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_9])
                keyClick(key)
            keyClick(Qt.Key_Return)
            tryCompare(error, "text", "Wrong PIN")
            verify(AppLock.enabled)
            current.clear()
            for (const key of [Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4])
                keyClick(key)
            keyClick(Qt.Key_Return)
            tryCompare(screen.pinDialog, "visible", false)
            tryCompare(lockSwitch, "checked", false)
            verify(!AppLock.enabled)
            compare(Persistence.lockPinHash, "")
        }

        // The lock covers the whole window, popups included, refuses Escape and back, counts wrong PINs
        // and gives the window back as it was on the right one.
        function test_lockCoversTheWindowUntilThePin() {
            root.width = 1280
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            compare(AppLock.choosePin("4711", "4711"), "")
            AppLock.lock()
            tryCompare(app.lockCover, "opened", true)
            compare(Navigator.currentRoute, "/unlock")
            let screen = null
            tryVerify(() => (screen = findChild(app.lockCover.contentItem, "unlockScreen")) !== null)
            tryCompare(screen.controller, "loading", false)
            const pin = screen.pinField
            tryVerify(() => pin.activeFocus)
            keyClick(Qt.Key_Escape)
            Navigator.back()
            verify(app.lockCover.opened)

            for (const key of [Qt.Key_1, Qt.Key_1, Qt.Key_1, Qt.Key_1])
                keyClick(key)
            keyClick(Qt.Key_Return)
            compare(AppLock.failedAttempts, 1)
            compare(pin.text, "")
            const message = findChild(screen, "unlockMessage")
            tryCompare(message, "text", "Wrong PIN")
            verify(AppLock.locked)

            for (const key of [Qt.Key_4, Qt.Key_7, Qt.Key_1, Qt.Key_1])
                keyClick(key)
            mouseClick(findChild(screen, "unlockButton"))
            verify(!AppLock.locked)
            tryCompare(app.lockCover, "visible", false)
            compare(Navigator.currentRoute, "/")
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }
    }
}
