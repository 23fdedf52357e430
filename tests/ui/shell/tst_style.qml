import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Vellumo
import VellumoTest

// The Style singleton follows the theme setting, and the screens take their colours from it: the same
// colours as they had before in the light and the dark theme.
Item {
    id: root
    width: 1280
    height: 850

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "Style"
        when: windowShown

        property var app: null

        function setTheme(theme) {
            Persistence.theme = theme
            App.build()
            compare(App.themeMode, theme)
        }

        function cleanup() {
            setTheme("dark")
        }

        function sameColour(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
        }

        function test_colours_data() {
            return [
                { tag: "light", theme: "light", dark: false, divider: "#E0E0E0", panelCard: "#FFFFFF",
                  drawerCard: "#FFFFFF", mutedText: "#6B6B6B" }, // darker than before: 4.5:1 on the light page
                { tag: "dark", theme: "dark", dark: true, divider: "black", panelCard: "#2B2930",
                  drawerCard: "", mutedText: "#9E9E9E" },
            ]
        }
        function test_colours(data) {
            setTheme(data.theme)
            TestSupport.resetState()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
            compare(Style.dark, data.dark)
            compare(app.Material.theme, data.dark ? Material.Dark : Material.Light)

            sameColour(Style.divider, data.divider, "divider")
            sameColour(findChild(app, "sideDivider").color, data.divider, "the side panel's divider")
            sameColour(Style.panelCard, data.panelCard, "panel card")
            sameColour(findChild(app, "panelCard").Material.background, data.panelCard, "the bottom bar's card")
            // The side menu's cards: white on the light page, a step lighter than the dark page.
            const drawerCard = data.drawerCard !== "" ? data.drawerCard : Qt.lighter(app.Material.backgroundColor, 1.35)
            sameColour(Style.drawerCard, drawerCard, "side menu card")
            sameColour(Style.mutedText, data.mutedText, "muted text")
            // The tab pill is the window's accent at 22 %.
            const accent = app.Material.accentColor
            sameColour(Style.tabPill, Qt.rgba(accent.r, accent.g, accent.b, 0.22), "tab pill")
            sameColour(findChild(app, "tabPill").color, Style.tabPill, "the tab bar's pill")
            // The same in both themes.
            sameColour(Style.scrim, "#80000000", "scrim")
            sameColour(Style.snackBar, "#323232", "snack bar")
            sameColour(Style.tileLabelShadow, "#B3000000", "tile label shadow")
        }
    }
}
