import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The settings screen as a new user walks it: the language list, the lock's inactivity time, "Need help?"
// and the title bar of the "system" theme after later settings writes.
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
        name: "SettingsJourney"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            Persistence.theme = "dark"
            Persistence.localeCode = "en"
            Persistence.timeLockDuration = 120
        }

        function cleanup() {
            Tr.languages.choose(0)
            TestSupport.setSystemDark(false)
            Persistence.theme = "dark"
            Persistence.localeCode = "en"
            Persistence.timeLockDuration = 120
            TestSupport.setPlatform("")
        }

        function openSettings(width) {
            root.width = width
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            Utils.adaptiveRouteOpen("/settings")
            let screen = null
            if (width >= 800) {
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
            mouseClick(findChild(section, "sectionHeader"))
            verify(section.expanded)
            waitForItemPolished(section)
            wait(20)
            return section
        }

        // Scrolled into the list's view, as the user does before clicking.
        function scrollTo(screen, item) {
            const flick = findChild(screen, "settingsList")
            const y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(y - 40, flick.contentHeight - flick.height))
            wait(20)
        }

        function rowsNamed(parent, name) {
            const found = []
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === name)
                        found.push(child)
                    walk(child)
                }
            }
            walk(parent)
            return found
        }

        // The texts a row shows on screen, not only its properties.
        function shownTexts(item) {
            const texts = []
            const walk = node => {
                for (let i = 0; i < node.children.length; ++i) {
                    const child = node.children[i]
                    if (child instanceof Label && child.visible && child.text !== "")
                        texts.push(child.text)
                    walk(child)
                }
            }
            walk(item)
            return texts
        }

        function test_languageRowsShowTheirNames_data() {
            return [{ tag: "wide", width: 1280 }, { tag: "narrow", width: 420 }]
        }
        function test_languageRowsShowTheirNames(data) {
            const screen = openSettings(data.width)
            const section = expand(screen, "languageSection")
            const rows = rowsNamed(section, "languageRow")
            compare(rows.length, 10)
            compare(rows.map(r => shownTexts(r)[0]),
                    ["English", "Español", "Deutsch", "Français", "日本語", "Italiano", "Nederlands",
                     "Русский", "简体中文", "繁體中文"])
            compare(shownTexts(rows[2]), ["Deutsch", "German"])
            verify(rows[2].height > 30 && rows[2].width > 200)
            verify(rows[0].chosen)
            // A click switches the language at once; the rows keep their own names.
            scrollTo(screen, rows[2])
            mouseClick(rows[2])
            compare(Tr.languageCode, "de")
            tryCompare(section, "title", "Sprache")
            // The section names the language chosen in its own words.
            tryCompare(section, "subtitle", "Deutsch")
            verify(rows[2].chosen)
            verify(!rows[0].chosen)
            compare(shownTexts(rows[0])[0], "English")
        }

        // Chosen in the lock's section, stored at once; a value set on the command line shows as its own chip.
        function test_lockDurationIsChosenInSettings() {
            let screen = openSettings(1280)
            let section = expand(screen, "lockSection")
            verify(findChild(section, "lockDuration_120").highlighted)
            const five = findChild(section, "lockDuration_300")
            scrollTo(screen, five)
            compare(five.text, "5 min")
            mouseClick(five)
            compare(Persistence.timeLockDuration, 300)
            tryVerify(() => findChild(section, "lockDuration_300").highlighted)
            verify(!findChild(section, "lockDuration_120").highlighted)
            Persistence.timeLockDuration = 45
            tryVerify(() => findChild(section, "lockDuration_45") !== null)
            compare(findChild(section, "lockDuration_45").text, "45 s")
            verify(findChild(section, "lockDuration_45").highlighted)
            compare(findChild(section, "lockSwitch").subtitle,
                    "Ask for the PIN when you come back after 45 seconds away")
        }

        // Wide: Feedback replaces the settings dialog in front; narrow: it is the page on top.
        function test_needHelpComesInFront_data() {
            return [{ tag: "dialog", width: 1280 }, { tag: "page", width: 420 }]
        }
        function test_needHelpComesInFront(data) {
            const screen = openSettings(data.width)
            mouseClick(findChild(screen, "needHelpButton"))
            tryCompare(Navigator, "currentRoute", "/feedback")
            if (data.width >= 800) {
                tryVerify(() => app.routeDialog !== null && app.routeDialog.opened
                          && findChild(app.routeDialog.contentItem, "feedbackScreen") !== null)
                verify(!findChild(app.routeDialog.contentItem, "settingsScreen"))
            } else {
                const stack = findChild(app, "pageStack")
                tryCompare(stack, "busy", false)
                verify(findChild(stack.currentItem, "feedbackScreen"))
            }
        }

        // On a dark desktop the "system" theme keeps the dark title bar through later settings writes.
        function test_systemThemeStaysDarkAfterAWrite() {
            TestSupport.setSystemDark(true)
            const screen = openSettings(1280)
            Persistence.theme = "system"
            verify(AppService.isDark)
            Persistence.pixelRatio = 150.0
            Persistence.crashReporting = !Persistence.crashReporting
            verify(AppService.isDark)
            Persistence.crashReporting = !Persistence.crashReporting
            Persistence.theme = "light"
            verify(!AppService.isDark)
            TestSupport.setSystemDark(false)
            Persistence.theme = "system"
            verify(!AppService.isDark)
            Persistence.pixelRatio = 100.0
        }
    }
}
