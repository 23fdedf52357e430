import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The watermark panel: the switch, the one-line field with its 50-character limit and hint, the six
// position chips.
Item {
    id: root
    width: 400
    height: 400

    Binding { target: Utils; property: "windowWidth"; value: 1280 }

    Component {
        id: panelComponent
        WatermarkControls { width: 370 }
    }

    TestCase {
        name: "WatermarkControls"
        when: windowShown

        property var panel: null

        function init() {
            LayoutTestSupport.resetState()
            panel = createTemporaryObject(panelComponent, root)
            verify(panel)
        }

        function child(name) {
            const found = findChild(panel, name)
            verify(found, name)
            return found
        }

        readonly property var positions: ["topCenter", "topRight", "bottomRight", "bottomCenter", "bottomLeft",
                                          "topLeft"]

        function test_disabledBeforeAnImport() {
            verify(!child("watermarkSwitch").enabled)
            verify(!child("watermarkField").enabled)
            for (const p of positions)
                verify(!child("watermarkAlign:" + p).enabled, p)
            LayoutTestSupport.importPicture(640, 480)
            verify(child("watermarkSwitch").enabled)
            verify(child("watermarkField").enabled)
            for (const p of positions)
                verify(child("watermarkAlign:" + p).enabled, p)
        }

        function test_switch() {
            LayoutTestSupport.importPicture(640, 480)
            const sw = child("watermarkSwitch")
            verify(sw.checked)
            mouseClick(sw)
            compare(EditorController.watermarkVisible, false)
            sw.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.watermarkVisible, true)
        }

        function test_fieldKeepsFiftyCharacters() {
            LayoutTestSupport.importPicture(640, 480)
            const field = child("watermarkField")
            compare(field.placeholderText, "Made in Vellumo")
            // The field starts empty while the label shows the configured text.
            compare(field.text, "")
            compare(EditorController.watermarkText, "Made in Vellumo")
            field.forceActiveFocus()
            const typed = "0123456789".repeat(6)
            for (let i = 0; i < typed.length; ++i)
                keyClick(typed[i])
            compare(field.text, typed.substring(0, 50))
            compare(EditorController.watermarkText, typed.substring(0, 50))
            compare(EditorController.session.watermarkTextController, typed.substring(0, 50))
            // Emptied, the label is empty and the hint shows the configured text again.
            field.selectAll()
            keyClick(Qt.Key_Delete)
            compare(EditorController.watermarkText, "")
            compare(field.placeholderText, "Made in Vellumo")
        }

        function test_pastedTextIsCutToo() {
            LayoutTestSupport.importPicture(640, 480)
            const field = child("watermarkField")
            field.forceActiveFocus()
            field.selectAll()
            field.insert(0, "x".repeat(60))
            compare(field.text.length, 50)
        }

        function test_positionChips() {
            LayoutTestSupport.importPicture(640, 480)
            verify(child("watermarkAlign:bottomLeft").selected)
            mouseClick(child("watermarkAlign:topRight"))
            compare(EditorController.watermarkAlignment, Qt.point(1, -1))
            verify(child("watermarkAlign:topRight").selected)
            verify(!child("watermarkAlign:bottomLeft").selected)
            compare(child("watermarkAlign:topRight").tooltip, "Top Right")
            const chip = child("watermarkAlign:bottomCenter")
            chip.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(EditorController.watermarkAlignment, Qt.point(0, 1))
        }
    }
}
