import QtQuick
import QtTest
import Vellumo
import VellumoTest

// Every text colour of Style against each surface it sits on, in the light and the dark theme, measured
// with the contrast guidelines' formula: 4.5:1 at least. Translucent surfaces are measured as they show
// over what lies under them, and a label over a picture over both a white and a black picture.
TestCase {
    name: "Contrast"

    readonly property real minimum: 4.5

    function linear(v) { return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4) }
    function luminance(c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b) }
    function ratio(a, b) {
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    function over(c, behind) {
        return Qt.rgba(c.r * c.a + behind.r * (1 - c.a), c.g * c.a + behind.g * (1 - c.a),
                       c.b * c.a + behind.b * (1 - c.a), 1)
    }

    // The opaque colours a surface can show: itself, or itself over what lies under it.
    function shown(surface) {
        if (surface === "picture")
            return [Qt.rgba(1, 1, 1, 1), Qt.rgba(0, 0, 0, 1), Qt.rgba(0.5, 0.5, 0.5, 1)]
        const c = Style[surface]
        verify(c !== undefined, "Style has no surface " + surface)
        if (c.a >= 1)
            return [c]
        const under = Style.surfaceUnder[surface]
        verify(under !== undefined, surface + " is translucent but nothing is said to lie under it")
        const result = []
        for (const below of under)
            for (const behind of shown(below))
                result.push(over(c, behind))
        return result
    }

    function setTheme(theme) {
        Persistence.theme = theme
        App.build()
        compare(App.themeMode, theme)
    }

    function cleanup() {
        setTheme("dark")
    }

    function test_textOnItsSurfaces_data() {
        return [ { tag: "light", theme: "light" }, { tag: "dark", theme: "dark" } ]
    }
    function test_textOnItsSurfaces(data) {
        setTheme(data.theme)
        compare(Style.dark, data.theme === "dark")
        const failures = []
        for (const [text, surfaces] of Style.textSurfaces) {
            const colour = Style[text]
            verify(colour !== undefined, "Style has no colour " + text)
            for (const surface of surfaces) {
                for (const behind of shown(surface)) {
                    const r = ratio(over(colour, behind), behind)
                    if (r < minimum)
                        failures.push(text + " " + colour + " on " + surface + " " + behind + ": "
                                      + r.toFixed(2))
                }
            }
        }
        verify(failures.length === 0, failures.join("; "))
    }

    // A text colour added to Style without saying where it sits would escape the measure above.
    function test_everyTextColourIsMeasured() {
        const listed = Style.textSurfaces.map((pair) => pair[0])
        const named = []
        for (const key of TestSupport.propertyNames(Style)) {
            if (/(Text|Title|Label|Message|Hint)$/.test(key) || /^titleGradient/.test(key) || key === "error")
                named.push(key)
        }
        verify(named.length >= 8, "the text colours of Style: " + named.join(", "))
        for (const key of named)
            verify(listed.indexOf(key) >= 0, key + " is not in Style.textSurfaces")
    }

    // The colour tiles and every other flat colour: black or white, whichever reads better, always does.
    function test_labelOnAnyColour_data() {
        return [ { tag: "light", theme: "light" }, { tag: "dark", theme: "dark" } ]
    }
    function test_labelOnAnyColour(data) {
        setTheme(data.theme)
        const tiles = ["#FFFFFF", "#FF5252", "#FF4081", "#E040FB", "#7C4DFF", "#536DFE", "#448AFF", "#40C4FF",
                       "#18FFFF", "#64FFDA", "#69F0AE", "#B2FF59", "#EEFF41", "#FFFF00", "#FFD740", "#FFAB40",
                       "#FF6E40", "#F44336", "#E91E63", "#9C27B0", "#673AB7", "#3F51B5", "#2196F3", "#03A9F4",
                       "#00BCD4", "#009688", "#4CAF50", "#8BC34A", "#CDDC39", "#FFEB3B", "#FFC107", "#FF9800",
                       "#FF5722", "#795548", "#607D8B", "#000000"]
        const colours = tiles.map((t) => Qt.color(t))
        for (let r = 0; r <= 1.0001; r += 1 / 7)
            for (let g = 0; g <= 1.0001; g += 1 / 7)
                for (let b = 0; b <= 1.0001; b += 1 / 7)
                    colours.push(Qt.rgba(r, g, b, 1))
        const failures = []
        for (const c of colours) {
            const label = Style.labelOn(c)
            const r = ratio(label, c)
            if (r < minimum)
                failures.push(label + " on " + c + ": " + r.toFixed(2))
        }
        verify(failures.length === 0, failures.join("; "))
        // The usual cases come out as expected.
        verify(Qt.colorEqual(Style.labelOn("#FFEB3B"), Style.labelOnLight), "yellow takes dark text")
        verify(Qt.colorEqual(Style.labelOn("#3F51B5"), Style.labelOnDark), "indigo takes light text")
    }
}
