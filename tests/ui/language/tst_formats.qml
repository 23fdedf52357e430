import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// What the interface language changes beyond the tables' texts: numbers written as the language writes
// them, and the colour picker's names.
Item {
    id: root
    width: 1280
    height: 850

    TestCase {
        name: "LanguageFormats"

        function cleanup() {
            Tr.languageCode = "en"
        }

        function test_numbers_data() {
            return [
                { tag: "en", code: "en", value: 4 / 3, decimals: 2, text: "1.33" },
                { tag: "de", code: "de", value: 4 / 3, decimals: 2, text: "1,33" },
                { tag: "fr", code: "fr", value: 16 / 9, decimals: 2, text: "1,78" },
                { tag: "ru", code: "ru", value: 0.5, decimals: 2, text: "0,50" },
                { tag: "zh-TW", code: "zh-TW", value: 1.25, decimals: 2, text: "1.25" },
                { tag: "ja", code: "ja", value: 2, decimals: 2, text: "2.00" },
            ]
        }
        function test_numbers(data) {
            Tr.languageCode = data.code
            compare(Tr.number(data.value, data.decimals, Tr.revision), data.text)
        }

        Component {
            id: formComponent
            DimensionForm { width: 400 }
        }

        function test_aspectRatioLine_data() {
            return [
                { tag: "en", code: "en", text: "Aspect Ratio: 1.33" },
                { tag: "de", code: "de", text: "Seitenverhältnis: 1,33" },
                { tag: "fr", code: "fr", text: "Format : 1,33" },
            ]
        }
        function test_aspectRatioLine(data) {
            TestSupport.resetState()
            EditorController.canvasSize = Qt.size(1200, 900)
            const form = createTemporaryObject(formComponent, root)
            Tr.languageCode = data.code
            compare(findChild(form, "aspectRatio").text, data.text)
        }

        function test_colourNames_data() {
            return [
                // English keeps the web colour names.
                { tag: "en dodger blue", code: "en", color: "#1E90FF", name: "Dodger Blue" },
                { tag: "de amber", code: "de", color: "#FFC107", name: "Gelb" },
                { tag: "de dodger blue", code: "de", color: "#1E90FF", name: "Blau" },
                { tag: "de dark red", code: "de", color: "#8B0000", name: "Rot (dunkel)" },
                { tag: "de light pink", code: "de", color: "#FFB6C1", name: "Rosa" },
                { tag: "de white", code: "de", color: "#FFFFFF", name: "Weiß" },
                { tag: "de near black", code: "de", color: "#0A0A0A", name: "Schwarz" },
                { tag: "de light grey", code: "de", color: "#D3D3D3", name: "Grau (hell)" },
                { tag: "de brown", code: "de", color: "#795548", name: "Braun" },
                { tag: "fr dark green", code: "fr", color: "#006400", name: "Vert foncé" },
                { tag: "ja light blue", code: "ja", color: "#ADD8E6", name: "明るい青" },
                { tag: "zh-CN purple", code: "zh-CN", color: "#9C27B0", name: "紫色" },
            ]
        }
        function test_colourNames(data) {
            Tr.languageCode = data.code
            compare(ColorText.shownName(data.color, Tr.revision), data.name)
        }
    }
}
