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
    // The dark theme would take the purple's light tint as its accent, on which the white text of
    // highlighted buttons reads at 2.4:1; a mid purple carries white text at 4.5:1 and still stands out
    // on the dark page. Texts in the accent use accentText.
    readonly property color accent: dark ? "#8463C5" : "#673AB7"

    // Tells the theme in force ("system" resolved); apart from the item below, whose accent follows it.
    readonly property Item themeShown: Item {
        Material.theme: style.theme
    }
    readonly property bool dark: themeShown.Material.theme === Material.Dark
    // Carries the theme as the window does, so the theme shown and its colours can be read here. The
    // window takes its accent from here (Style.themed.Material.accent): a colour handed over from the
    // singleton's own property directly fails to convert in compiled bindings.
    readonly property Item themed: Item {
        Material.theme: style.theme
        Material.primary: style.primary
        Material.accent: style.accent
    }

    // Every text below reads at 4.5:1 or more against what is behind it (the pairs are listed in
    // textSurfaces at the end, and a test measures them in both themes). A label whose background is a
    // colour of the user's design takes its colour from that background's luminance (labelOn); a label
    // over a picture sits on tileLabelScrim.

    // The surfaces texts sit on.
    readonly property color page: themed.Material.backgroundColor
    readonly property color popupSurface: themed.Material.dialogColor

    // The side menu's width as a panel beside the page on a wide window; a sheet opened then is centred
    // on the rest of the window.
    readonly property real sidePanelWidth: 400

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

    // Secondary text: hints, versions, notes under titles. A plain grey would read at under 4:1 on the
    // light page and on the dark sheets, so each theme has its own.
    readonly property color secondaryText: dark ? "#BDBDBD" : "#616161"
    // The empty editor's texts and drop zone, quieter than the page's text.
    readonly property color mutedText: dark ? "#9E9E9E" : "#6B6B6B"
    // Headings of panels and sheets, the chosen entry of a menu and the highlighted tab: the theme's
    // purple, a light tint of it in the dark theme where the purple itself reads at under 2:1 on grey.
    readonly property color accentText: dark ? "#E1D7F3" : "#5E35B1"
    // Text and icons on the accent colour, and the text the Material style itself writes on highlighted
    // buttons.
    readonly property color textOnAccent: labelOn(accentFill)
    readonly property color highlightedButtonText: "white"
    // The label over a picture tile, its shadow, and the band under it that keeps it readable over
    // any picture (white text on at least 60 % black).
    readonly property color tileLabel: "white"
    readonly property color tileLabelShadow: "#B3000000"
    readonly property color tileLabelScrim: "#99000000"
    // The two label colours a flat colour chooses from.
    readonly property color labelOnLight: "black"
    readonly property color labelOnDark: "white"
    // The photographer's name under a stock photo, and its softer shadow.
    readonly property color bylineShadow: "#80000000"
    // The grey fields and tiles that stand in for stock photos while they load.
    readonly property color placeholderField: dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)
    readonly property color placeholderTile: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
    // The search pill on a coloured app bar and its text.
    readonly property color searchPill: dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.92)
    // The bars of the secondary screens are the primary colour (light) or the toolbar grey (dark). Left to
    // the style, a screen shown as a dialog over the editor took the theme's near-black text on the purple.
    readonly property color toolBarText: "white"
    readonly property color toolBarSurface: themed.Material.toolBarColor
    readonly property color searchPillText: dark ? "white" : "#212121"
    readonly property color searchPillHint: dark ? "#F0F0F0" : "#6B6B6B"

    // Errors, warnings and destructive actions.
    readonly property color error: dark ? "#EF9A9A" : "#D32F2F"
    // The hint under the stars while no rating is given.
    readonly property color ratingHint: dark ? "#F48FB1" : "#C2185B"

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
    // The pink-to-blue gradient of the big titles: deeper on the light page, lighter on the dark one, so
    // both ends read as text.
    readonly property color titleGradientStart: dark ? "#FF8AE8" : "#C000A0"
    readonly property color titleGradientEnd: dark ? "#66C8FF" : "#006FBF"
    // The light that sweeps across shimmering items.
    readonly property color shimmer: Qt.rgba(1, 1, 1, 0.55)
    // The dots of a carousel's pages that are not shown.
    readonly property color carouselDot: Qt.rgba(0, 0, 0, 0.3)
    // The white card a welcome page's sample sits on, and its shadow.
    readonly property color sampleCard: "white"
    readonly property color cardShadow: Qt.rgba(0, 0, 0, 0.3)

    // The relative luminance of a colour (sRGB, as the contrast guidelines define it).
    function luminance(c) {
        const channel = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }
    // A translucent colour as it shows over an opaque one.
    function over(c, behind) {
        return Qt.rgba(c.r * c.a + behind.r * (1 - c.a), c.g * c.a + behind.g * (1 - c.a),
                       c.b * c.a + behind.b * (1 - c.a), 1)
    }
    // The contrast ratio of two opaque colours, from 1 to 21.
    function contrast(a, b) {
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    // The label colour for text on a flat colour: black or white, whichever stands out more (one of the
    // two always reads at 4.58:1 or more).
    function labelOn(background) {
        // Qt.lighter by 1 makes a colour of a colour name or code too.
        const behind = over(Qt.lighter(background, 1), page)
        return contrast(labelOnLight, behind) >= contrast(labelOnDark, behind) ? labelOnLight : labelOnDark
    }

    // Which text colour sits on which surfaces, for the contrast test: [text, [surfaces]]. A surface is
    // a colour of this object; a picture stands for any picture, from black to white.
    readonly property var textSurfaces: [
        ["secondaryText", ["page", "popupSurface", "drawerCard", "panelCard"]],
        ["mutedText", ["page"]],
        ["accentText", ["page", "popupSurface", "drawerCard", "panelCard", "tabPill"]],
        ["textOnAccent", ["accentFill"]],
        ["highlightedButtonText", ["accentFill"]],
        ["tileLabel", ["tileLabelScrim"]],
        ["toolBarText", ["toolBarSurface"]],
        ["searchPillText", ["searchPill"]],
        ["searchPillHint", ["searchPill"]],
        ["error", ["page", "popupSurface"]],
        ["ratingHint", ["page", "popupSurface"]],
        ["titleGradientStart", ["page", "popupSurface"]],
        ["titleGradientEnd", ["page", "popupSurface"]],
        ["snackBarTitle", ["snackBar"]],
        ["snackBarMessage", ["snackBar"]],
    ]
    // What a translucent surface lies on: the pill of the highlighted tab and of chosen chips lies on the
    // page, the cards and the sheets.
    readonly property var surfaceUnder: ({ "tabPill": ["page", "drawerCard", "panelCard", "popupSurface"],
                                           "searchPill": ["appBar"], "tileLabelScrim": ["picture"] })
    // The accent as a fill (filled buttons, the slider's value bubble).
    readonly property color accentFill: themed.Material.accentColor
    // What the search pill lies on: the app bar, in the primary colour in the light theme.
    readonly property color appBar: themed.Material.toolBarColor
}
