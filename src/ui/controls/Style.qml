pragma Singleton
import QtQuick
import QtQuick.Controls.Material
import Vellumo

// The look of the interface in one place: the Material theme the setting "theme" asks for, and every
// colour that screens and controls set themselves, in the light and the dark theme. It is QML rather than
// C++ because several colours derive from the Material theme's own (its background and accent in the
// theme actually shown, "system" resolved), which only the QML style can tell, and nothing in C++ paints
// with them.
QtObject {
    id: style

    // The theme of the setting: light, dark, or whatever the system uses.
    readonly property int theme: App.themeMode === "light" ? Material.Light
                               : App.themeMode === "system" ? Material.System : Material.Dark
    readonly property int primary: Material.DeepPurple
    readonly property int accent: Material.DeepPurple

    // Carries the theme as the window does, so the theme shown and its colours can be read here.
    readonly property Item themed: Item {
        Material.theme: style.theme
        Material.primary: style.primary
        Material.accent: style.accent
    }
    readonly property bool dark: themed.Material.theme === Material.Dark

    // Behind modal dialogs, sheets and the slide-in menu.
    readonly property color scrim: "#80000000"
    // The thin line between the side panel and the page.
    readonly property color divider: dark ? "black" : "#E0E0E0"
    // The card of the bottom bar's panel.
    readonly property color panelCard: dark ? "#2B2930" : "#FFFFFF"
    // The cards of the side menu's sections, a step lighter than the page in the dark theme.
    readonly property color drawerCard: dark ? Qt.lighter(themed.Material.backgroundColor, 1.35) : "#FFFFFF"
    readonly property color drawerCardBorder: "#E6E0EC"
    // The pill behind the highlighted tab: the accent, faint.
    readonly property color tabPill: Qt.rgba(themed.Material.accentColor.r, themed.Material.accentColor.g,
                                             themed.Material.accentColor.b, 0.22)
    // A chip pressed or under the pointer.
    readonly property color pressedOverlay: Qt.rgba(0.5, 0.5, 0.5, 0.25)
    readonly property color hoverOverlay: Qt.rgba(0.5, 0.5, 0.5, 0.12)

    // Secondary text: hints, versions, notes under titles.
    readonly property color secondaryText: "grey"
    // The empty editor's texts and drop zone, quieter than the page's text.
    readonly property color mutedText: dark ? "#9E9E9E" : "#757575"
    // Text and icons on the accent colour or on a picture.
    readonly property color textOnAccent: "white"
    // The label over a picture tile and its shadow.
    readonly property color tileLabel: "white"
    readonly property color tileLabelShadow: "#B3000000"
    // The photographer's name under a stock photo, and its softer shadow.
    readonly property color bylineShadow: "#80000000"
    // The grey fields and tiles that stand in for stock photos while they load.
    readonly property color placeholderField: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
    readonly property color placeholderTile: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
    // The search pill on a coloured app bar and its text.
    readonly property color searchPill: dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.92)
    readonly property color searchPillText: dark ? "white" : "#212121"

    // Errors, warnings and destructive actions.
    readonly property color error: "#F44336"
    // The hint under the stars while no rating is given.
    readonly property color ratingHint: "#F48FB1"

    // Colour swatches: their shadow, the outline of one not chosen, the checks behind a translucent
    // colour, and the picker's mark, dark on light colours and light on dark ones.
    readonly property color swatchShadow: dark ? "#80FFFFFF" : "#80000000"
    readonly property color outline: "grey"
    readonly property color checkerLight: "white"
    readonly property color checkerDark: "#CCCCCC"
    readonly property color markOnLight: "#424242"
    readonly property color markOnDark: "white"

    // The snack bar, dark in both themes.
    readonly property color snackBar: "#323232"
    readonly property color snackBarTitle: "white"
    readonly property color snackBarMessage: "#E0E0E0"

    // The logo's gradient (the default of GradientWidget).
    readonly property color logoGradientStart: "#D558C8"
    readonly property color logoGradientEnd: "#24D292"
    // The pink-to-blue gradient of the big titles.
    readonly property color titleGradientStart: "#FF00D4"
    readonly property color titleGradientEnd: "#00A6FF"
    // The light that sweeps across shimmering items.
    readonly property color shimmer: Qt.rgba(1, 1, 1, 0.55)
    // The dots of a carousel's pages that are not shown.
    readonly property color carouselDot: Qt.rgba(0, 0, 0, 0.3)
    // The white card a welcome page's sample sits on, and its shadow.
    readonly property color sampleCard: "white"
    readonly property color cardShadow: Qt.rgba(0, 0, 0, 0.3)
}
