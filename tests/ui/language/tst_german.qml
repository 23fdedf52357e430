import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Vellumo
import VellumoTest

// Every screen, panel, sheet and dialog the window shows, read in English and again in German: a text
// that stays as it was in English is a text a German user reads in English. Names, units and codes are
// the same in every language and are the listed exceptions.
Item {
    id: root
    width: 1280
    height: 850

    // A window as the application's own: sheets and menus take the theme from the window.
    Component {
        id: windowComponent
        ApplicationWindow {
            id: window
            property alias app: appRoot
            visible: true
            width: root.width
            height: root.height
            Material.theme: Style.theme
            Material.primary: Style.primary
            Material.accent: Style.themed.Material.accent
            font.family: App.fontFamily
            Binding { target: Utils; property: "windowWidth"; value: window.width }
            AppRoot {
                id: appRoot
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "GermanWalk"
        when: windowShown

        property var app: null
        property var appWindow: null

        // Names: the same in every language.
        readonly property var names: ["Vellumo", "Unsplash", "Google Fonts", "GitHub", "Discord", "X",
                                      "Android", "iOS", "iPhone", "iPad", "Pixel", "Galaxy", "MacBook", "Linux"]
        // A text the German table holds is the translator's choice, also where German uses the English
        // word ("Feedback", "Filter").
        readonly property var germanTable: TestSupport.tableTexts("de")
        // A text of the English table is never a name.
        readonly property var englishTable: TestSupport.tableTexts("en")

        // Lists of names: fonts, filters, the networks of the size presets, device makers, the stock
        // backgrounds' titles, the licensed components, and the languages, which the language list names
        // in English with the word "Language" in their own language under each.
        function isName(where) {
            return /(fontCell|filter:|sizes:|devices:|photoTile_|license_\d|languageRow|fontFamilyChip)/.test(where)
        }

        function isException(text) {
            const t = text.trim()
            // Numbers, sizes, ratios, percentages, hexadecimal colour codes, key combinations of symbols.
            if (/^[\d\s.,:;%x×#+\-–—()\/°*@!?<>|]*$/.test(t) || /^(#|0x)?[0-9a-fA-F]{6,8}$/.test(t))
                return true
            if (/^\d+(\s?(px|%|ms|s|x|°))?$/.test(t) || /^v?\d+(\.\d+)*(\s*\(\d+\))?$/.test(t))
                return true
            // Hotkeys, such as "Alt + ⌘⇧C" or "Ctrl+Shift+1".
            if (/^((Alt|Ctrl|Shift|Meta|Cmd) ?\+ ?)*[⌘⇧⌥⌃]*\S$/.test(t))
                return true
            // Font families and device models are names.
            if (t.startsWith("http") || t.includes("@") || t.includes("©"))
                return true
            // A slider's title: its translated label and the value.
            const titled = /^(.+): [\d.,]+ ?%?$/.exec(t)
            if (titled && germanTable.indexOf(titled[1]) >= 0)
                return true
            return names.indexOf(t) >= 0 || germanTable.indexOf(t) >= 0
        }

        function window() { return appWindow.contentItem.parent }

        // Keyed by place rather than by item: lists make their rows again when the language changes.
        function read() {
            const found = new Map()
            for (const entry of TestSupport.visibleTexts(window())) {
                let n = 0
                while (found.has(entry.where + "#" + n))
                    ++n
                found.set(entry.where + "#" + n, entry)
            }
            return found
        }

        // The texts of what is open now that German leaves in English. A menu builds its entries when it
        // opens, so it is opened again in each language.
        function untranslated(reopen) {
            Tr.languageCode = "en"
            if (reopen)
                reopen()
            wait(0)
            const english = read()
            Tr.languageCode = "de"
            if (reopen)
                reopen()
            wait(0)
            const german = read()
            const left = []
            for (const [place, entry] of german) {
                const before = english.get(place)
                if (before && before.text === entry.text && !isException(entry.text)
                        && !(isName(entry.where) && (englishTable.indexOf(entry.text) < 0
                                                     || entry.where.includes("languageRow"))))
                    left.push("\"" + entry.text + "\" (" + entry.where + ")")
            }
            return left
        }

        property var report: []
        // With VELLUMO_SCREENSHOTS set to a folder, each stop is also saved there as a picture, in German.
        readonly property string shots: TestSupport.environment("VELLUMO_SCREENSHOTS")
        property string shotPrefix: ""
        function stop(what, reopen) {
            wait(100)
            for (const line of untranslated(reopen)) {
                const text = what + ": " + line
                if (report.indexOf(text) < 0)
                    report.push(text)
            }
            if (shots !== "") {
                wait(400) // entrance animations
                grabImage(window()).save(shots + "/" + shotPrefix + "-" + what.replace(/[^A-Za-z0-9]+/g, "-") + ".png")
            }
        }

        function init() {
            Tr.languageCode = "en"
            TestSupport.resetState()
            appWindow = createTemporaryObject(windowComponent, root)
            app = appWindow.app
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            report = []
        }

        function cleanup() {
            if (app && app.overlayHost.sheet)
                app.overlayHost.sheet.close()
            Tr.languageCode = "en"
            root.width = 1280
            root.height = 850
            setTheme("dark")
        }

        function closeSheet() {
            const host = app.overlayHost
            if (host.sheet) {
                host.sheet.close()
                tryCompare(host, "sheet", null)
            }
        }

        function openTab(tab) {
            const found = findChild(app, "tab_" + tab)
            verify(found, "tab " + tab)
            found.clicked()
            if (tab !== EditorSession.Transform) // the adjustments open as a sheet over the open tab
                tryVerify(() => EditorController.session.activeTab === tab, 5000, "tab " + tab)
        }

        function clickIn(container, objectName) {
            const found = findChild(container, objectName)
            verify(found, objectName)
            found.clicked()
        }

        function walkEditor(narrow) {
            stop("empty editor")
            TestSupport.setImported()
            stop("editor with an image")
            openTab(EditorSession.Images)
            const images = findChild(app, "imageControls")
            images.openSearch()
            tryVerify(() => images.searchSheet && images.searchSheet.opened)
            stop("stock photo search")
            images.searchSheet.close()
            tryVerify(() => images.searchSheet === null)
            for (const tab of [EditorSession.Images, EditorSession.Gradients, EditorSession.Solids,
                               EditorSession.Filters, EditorSession.Annotations, EditorSession.Frames]) {
                openTab(tab)
                stop("panel " + Navigator.panelForTab(tab))
                closeSheet()
            }
            openTab(EditorSession.Gradients)
            findChild(app, "gradientControls").openOptions()
            tryVerify(() => app.overlayHost.sheet && app.overlayHost.sheet.opened)
            stop("gradient options")
            closeSheet()
            openTab(EditorSession.Solids)
            findChild(app, "solidControls").openPicker()
            tryVerify(() => app.overlayHost.sheet && app.overlayHost.sheet.opened)
            stop("colour picker")
            closeSheet()
            openTab(EditorSession.Annotations)
            for (const tool of ["draw", "text", "shape", "eraser"]) {
                findChild(app, "annotationControls").act(tool)
                tryVerify(() => app.overlayHost.sheet && app.overlayHost.sheet.opened)
                stop(tool + " options")
                closeSheet()
            }
            if (narrow) {
                openTab(EditorSession.Transform)
                tryVerify(() => app.overlayHost.sheet && app.overlayHost.sheet.opened)
                stop("adjustments sheet")
                closeSheet()
            }
            if (narrow) {
                findChild(app, "drawer").open()
                tryVerify(() => findChild(app, "drawer").opened)
            } else {
                MainScreenController.toggleSidePanel()
                tryVerify(() => MainScreenController.sidePanelShown)
            }
            for (const section of ["canvas", "media", "background", "watermark", "presets"]) {
                const found = findChild(app, "section:" + section)
                if (found && found.expanded === false)
                    found.expanded = true
            }
            stop("side menu")
            for (const menu of ["exportMenu", "moreOptionsMenu", "captureMenu"]) {
                const found = findChild(app, menu)
                if (!found || !found.visible)
                    continue
                stop("menu " + menu, () => {
                    found.menu.close()
                    found.openMenu()
                    wait(200)
                })
                found.menu.close()
            }
        }

        function walkScreens() {
            for (const route of ["/settings", "/about", "/feedback", "/fonts", "/welcome", "/debug", "/unlock",
                                 "/nowhere"]) {
                Navigator.toNamed(route)
                wait(300)
                if (route === "/settings") {
                    for (const section of ["themeSection", "accountSection", "exportSection", "shortcutsSection",
                                           "languageSection", "lockSection", "otherSection"]) {
                        const found = findChild(app, section)
                        verify(found, section)
                        found.expanded = true
                    }
                    wait(200)
                }
                stop("screen " + route)
                if (route === "/about") {
                    const licences = findChild(app, "aboutRow_licenses")
                    if (licences) {
                        licences.clicked()
                        wait(300)
                        stop("licences")
                    }
                }
                if (route === "/settings") {
                    for (const dialog of ["deleteAccountDialog", "diagnosticsDialog", "signOutDialog",
                                          "settingsSignInDialog", "pinDialog"]) {
                        const found = findChild(app, dialog)
                        verify(found, dialog)
                        found.open()
                        wait(300)
                        stop("dialog " + dialog)
                        found.close()
                    }
                }
                Navigator.toNamed("/", Utils.ReplaceAll)
                tryVerify(() => findChild(app, "mainScreen") !== null)
            }
            UIUtils.showSimpleDialog(Tr.t("reset", Tr.revision), Tr.t("reset_warning", Tr.revision))
            stop("reset prompt")
            for (const panel of ["ConsentWidget", "RateWidget"]) {
                const id = UIUtils.showPanelDialog(panel)
                wait(300)
                stop("dialog " + panel)
                UIUtils.closeDialog(id)
                wait(100)
            }
        }

        function setTheme(theme) {
            Persistence.theme = theme
            App.build()
        }

        // Both sizes, each in one theme; with pictures asked for, all four.
        function test_everyTextInGerman_data() {
            const rows = [
                { tag: "wide dark", width: 1280, height: 850, theme: "dark" },
                { tag: "narrow light", width: 420, height: 800, theme: "light" },
            ]
            if (shots !== "")
                rows.push({ tag: "wide light", width: 1280, height: 850, theme: "light" },
                          { tag: "narrow dark", width: 420, height: 800, theme: "dark" })
            return rows
        }
        function test_everyTextInGerman(data) {
            setTheme(data.theme)
            shotPrefix = data.width + "-" + data.theme
            root.width = data.width
            root.height = data.height
            wait(100)
            walkEditor(data.width < 800)
            walkScreens()
            if (report.length > 0)
                console.warn("left in English:\n" + report.join("\n"))
            verify(report.length === 0, report.length + " texts left in English (listed above)")
        }
    }
}
