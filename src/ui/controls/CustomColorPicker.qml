import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The one colour picker of the application, shown inside the controls sheet: a hue ring around the
// saturation/value square, a row of tonal shades, an opacity slider, the colour's name, an editable code
// field with a copy button and the colour's integer value. There is no OK button: every change the user
// makes is reported at once through `picked`, and closing the sheet keeps the last colour.
//
// Ctrl+C (Cmd+C) or the Copy key anywhere in the picker copies the colour as "0xAARRGGBB"; Ctrl+V or the
// Paste key selects the colour of the clipboard's text (every form ColorText.parse reads). Inside the
// code field and the value text these keys copy or paste the selected text instead while there is one.
FocusScope {
    id: picker

    // The colour the picker opens with; read when the picker is built.
    property color startColor: "white"
    // The colour shown. Set it through setColor(); it follows the user's changes.
    readonly property color color: current
    readonly property real wheelDiameter: 190
    readonly property real ringWidth: 16

    // Every colour the user chooses, as it is chosen.
    signal picked(color color)

    // The sheet that shows the picker (set by the sheet).
    property var sheet: null

    // The exact colour shown; hue, saturation, value and alpha are kept beside it so that the hue stays
    // where it was while the colour is grey or black.
    property color current: "white"
    property real hue: 0
    property real saturation: 0
    property real value: 1
    property real alpha: 1
    // The colour the shades row is made from; it stays while one of its shades is chosen.
    property color shadeBase: "white"

    // Shows `c` without reporting it; the shades row follows unless `keepShades` is set.
    function setColor(c, keepShades) {
        current = c
        if (c.hsvHue >= 0)
            hue = c.hsvHue
        saturation = c.hsvSaturation
        value = c.hsvValue
        alpha = c.a
        if (!keepShades)
            shadeBase = c
        if (!codeField.activeFocus)
            codeField.text = ColorText.hexArgb(c)
    }

    // Shows `c` and reports it, as every change the user makes does.
    function choose(c, keepShades) {
        setColor(c, keepShades)
        picked(c)
    }

    function chooseHsva(h, s, v, a) {
        const c = Qt.hsva(h, s, v, a)
        current = c
        hue = h
        saturation = s
        value = v
        alpha = a
        shadeBase = c
        if (!codeField.activeFocus)
            codeField.text = ColorText.hexArgb(c)
        picked(c)
    }

    function copyColor() {
        ColorText.copy(current)
    }

    function pasteColor() {
        const c = ColorText.paste()
        if (c !== undefined)
            choose(c)
    }

    // Copy and paste of the colour; `selection` is the text selected where the key was pressed, which
    // keeps the keys' usual meaning.
    function handleKey(event, selection) {
        if (event.matches(StandardKey.Copy) || event.key === Qt.Key_Copy) {
            if (selection)
                return
            copyColor()
            event.accepted = true
        } else if (event.matches(StandardKey.Paste) || event.key === Qt.Key_Paste) {
            if (selection)
                return
            pasteColor()
            event.accepted = true
        }
    }

    objectName: "customColorPicker"
    implicitWidth: 340
    implicitHeight: column.implicitHeight
    activeFocusOnTab: true
    Component.onCompleted: setColor(startColor)
    Keys.onPressed: (event) => handleKey(event, "")

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 10

        // The hue ring with the saturation/value square inside.
        Item {
            id: wheel
            objectName: "colorWheel"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            implicitWidth: picker.wheelDiameter
            implicitHeight: picker.wheelDiameter
            activeFocusOnTab: true

            readonly property real outer: width / 2
            readonly property real inner: outer - picker.ringWidth
            // The largest square with corners of radius 50 that fits inside the ring.
            readonly property real cornerRadius: 50
            readonly property real squareSide: 2 * ((inner - cornerRadius) / Math.SQRT2 + cornerRadius)
            // What a press started on: the ring or the square.
            property string dragging: ""

            function hueAt(x, y) {
                const angle = Math.atan2(-(y - outer), x - outer)
                return ((angle / (2 * Math.PI)) + 1) % 1
            }

            function chooseAt(x, y) {
                if (dragging === "ring") {
                    picker.chooseHsva(hueAt(x, y), picker.saturation, picker.value, picker.alpha)
                } else if (dragging === "square") {
                    const s = Math.max(0, Math.min(1, (x - square.x) / square.width))
                    const v = 1 - Math.max(0, Math.min(1, (y - square.y) / square.height))
                    picker.chooseHsva(picker.hue, s, v, picker.alpha)
                }
            }

            Keys.onPressed: (event) => {
                const step = 0.02
                const clamp = (x) => Math.max(0, Math.min(1, x))
                if (event.key === Qt.Key_Left)
                    picker.chooseHsva(picker.hue, clamp(picker.saturation - step), picker.value, picker.alpha)
                else if (event.key === Qt.Key_Right)
                    picker.chooseHsva(picker.hue, clamp(picker.saturation + step), picker.value, picker.alpha)
                else if (event.key === Qt.Key_Up)
                    picker.chooseHsva(picker.hue, picker.saturation, clamp(picker.value + step), picker.alpha)
                else if (event.key === Qt.Key_Down)
                    picker.chooseHsva(picker.hue, picker.saturation, clamp(picker.value - step), picker.alpha)
                else if (event.key === Qt.Key_PageUp)
                    picker.chooseHsva((picker.hue + 1 / 72) % 1, picker.saturation, picker.value, picker.alpha)
                else if (event.key === Qt.Key_PageDown)
                    picker.chooseHsva((picker.hue + 71 / 72) % 1, picker.saturation, picker.value, picker.alpha)
                else
                    return
                event.accepted = true
            }

            Canvas {
                id: ring
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const c = width / 2
                    // Canvas conical gradients run counter-clockwise from the angle, as the hue does here.
                    const gradient = ctx.createConicalGradient(c, c, 0)
                    for (let i = 0; i <= 6; ++i)
                        gradient.addColorStop(i / 6, Qt.hsva((i % 6) / 6, 1, 1, 1))
                    ctx.lineWidth = picker.ringWidth
                    ctx.strokeStyle = gradient
                    ctx.beginPath()
                    ctx.arc(c, c, c - picker.ringWidth / 2, 0, 2 * Math.PI)
                    ctx.stroke()
                }
            }

            Rectangle {
                id: square
                objectName: "svSquare"
                width: wheel.squareSide
                height: wheel.squareSide
                anchors.centerIn: parent
                radius: wheel.cornerRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: Qt.hsva(picker.hue, 1, 1, 1) }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: "black" }
                    }
                }
            }

            // The hue mark on the ring.
            Rectangle {
                readonly property real angle: picker.hue * 2 * Math.PI
                readonly property real r: wheel.outer - picker.ringWidth / 2
                width: picker.ringWidth + 4
                height: width
                radius: width / 2
                x: wheel.outer + r * Math.cos(angle) - width / 2
                y: wheel.outer - r * Math.sin(angle) - height / 2
                color: Qt.hsva(picker.hue, 1, 1, 1)
                border.width: 3
                border.color: "white"
            }

            // The saturation/value mark in the square.
            Rectangle {
                width: 16
                height: 16
                radius: 8
                x: square.x + picker.saturation * square.width - width / 2
                y: square.y + (1 - picker.value) * square.height - height / 2
                color: Qt.hsva(picker.hue, picker.saturation, picker.value, 1)
                border.width: 3
                border.color: picker.value > 0.6 && picker.saturation < 0.4 ? Style.markOnLight : Style.markOnDark
            }

            // The focus ring while the wheel takes the arrow keys.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: picker.Material.accentColor
                visible: wheel.activeFocus
            }

            MouseArea {
                anchors.fill: parent
                // A drag around the ring or across the square stays the picker's, also in a sheet that
                // scrolls.
                preventStealing: true
                onPressed: (mouse) => {
                    const d = Math.hypot(mouse.x - wheel.outer, mouse.y - wheel.outer)
                    const inSquare = mouse.x >= square.x && mouse.x <= square.x + square.width
                                     && mouse.y >= square.y && mouse.y <= square.y + square.height
                    wheel.dragging = d >= wheel.inner && d <= wheel.outer ? "ring" : inSquare ? "square" : ""
                    if (wheel.dragging === "") {
                        mouse.accepted = false
                        return
                    }
                    wheel.forceActiveFocus()
                    wheel.chooseAt(mouse.x, mouse.y)
                }
                onPositionChanged: (mouse) => wheel.chooseAt(mouse.x, mouse.y)
                onReleased: wheel.dragging = ""
            }
        }

        // Tonal shades of the colour; the arrows move along them when the row has the focus.
        Item {
            id: shadesRow
            objectName: "shadesRow"
            Layout.fillWidth: true
            implicitHeight: 34
            activeFocusOnTab: true

            readonly property var shades: ColorText.shades(picker.shadeBase)
            readonly property int chosen: {
                for (let i = 0; i < shades.length; ++i) {
                    if (ColorText.sameColor(shades[i], picker.current))
                        return i
                }
                return -1
            }

            function chooseShade(index) {
                picker.choose(shades[index], true)
            }

            Keys.onPressed: (event) => {
                const from = chosen < 0 ? ColorText.shadeBaseIndex : chosen
                if (event.key === Qt.Key_Left && from > 0)
                    chooseShade(from - 1)
                else if (event.key === Qt.Key_Right && from < shades.length - 1)
                    chooseShade(from + 1)
                else
                    return
                event.accepted = true
            }

            Row {
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: shadesRow.shades
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "shade_" + index
                        width: Math.min(30, (shadesRow.width - 36) / 10)
                        height: 30
                        radius: 6
                        color: modelData
                        border.width: index === shadesRow.chosen ? 2 : 0.5
                        border.color: index === shadesRow.chosen ? picker.Material.accentColor : Style.outline
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                shadesRow.forceActiveFocus()
                                shadesRow.chooseShade(parent.index)
                            }
                        }
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                color: "transparent"
                radius: 6
                border.width: 2
                border.color: picker.Material.accentColor
                visible: shadesRow.activeFocus
            }
        }

        // Opacity over a checkerboard, so that a see-through colour looks it.
        Slider {
            id: opacitySlider
            objectName: "opacitySlider"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: picker.alpha
            stepSize: 0.01
            onMoved: picker.chooseOpacity(value)
            background: Item {
                x: opacitySlider.leftPadding
                y: opacitySlider.topPadding + (opacitySlider.availableHeight - height) / 2
                width: opacitySlider.availableWidth
                height: 20
                Canvas {
                    anchors.fill: parent
                    onWidthChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.beginPath()
                        ctx.roundedRect(0, 0, width, height, 10, 10)
                        ctx.clip()
                        ctx.fillStyle = Style.checkerLight
                        ctx.fillRect(0, 0, width, height)
                        ctx.fillStyle = Style.checkerDark
                        for (let x = 0; x < width; x += 10) {
                            for (let y = 0; y < height; y += 10) {
                                if ((x + y) / 10 % 2)
                                    ctx.fillRect(x, y, 10, 10)
                            }
                        }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    border.width: 0.5
                    border.color: Style.outline
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.rgba(picker.current.r, picker.current.g, picker.current.b, 0) }
                        GradientStop { position: 1; color: Qt.rgba(picker.current.r, picker.current.g, picker.current.b, 1) }
                    }
                }
            }
            handle: Rectangle {
                x: opacitySlider.leftPadding + opacitySlider.visualPosition * (opacitySlider.availableWidth - width)
                y: opacitySlider.topPadding + (opacitySlider.availableHeight - height) / 2
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: "white"
                border.width: opacitySlider.activeFocus ? 3 : 1
                border.color: opacitySlider.activeFocus ? picker.Material.accentColor : Style.outline
            }
        }

        Label {
            objectName: "colorName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: ColorText.shownName(picker.current, Tr.revision)
            font.pixelSize: 15
            font.weight: Font.Medium
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 4
            Label {
                text: "#"
                font.pixelSize: 16
            }
            TextField {
                id: codeField
                objectName: "codeField"
                Layout.preferredWidth: 130
                font.family: "monospace"
                font.pixelSize: 16
                selectByMouse: true
                maximumLength: 24
                inputMethodHints: Qt.ImhNoPredictiveText
                // Each typed text that names a colour shows it at once, except three digits, which are
                // more likely the start of a longer code than a short one; those count when entered. The
                // text stays as typed until the field is entered or left, then reads as the colour's code.
                function apply(typing) {
                    if (typing && /^\s*(0x|#)?[0-9a-f]{3}\s*$/i.test(text))
                        return
                    const c = ColorText.parse(text)
                    if (c !== undefined && !ColorText.sameColor(c, picker.current))
                        picker.choose(c)
                }
                onTextEdited: apply(true)
                onEditingFinished: {
                    apply(false)
                    text = ColorText.hexArgb(picker.current)
                }
                onActiveFocusChanged: if (!activeFocus) text = ColorText.hexArgb(picker.current)
                Keys.onPressed: (event) => picker.handleKey(event, selectedText)
            }
            ToolButton {
                objectName: "copyButton"
                focusPolicy: Qt.StrongFocus
                contentItem: Icon {
                    name: "content_copy"
                    size: 20
                }
                onClicked: picker.copyColor()
                ToolTip.text: Tr.t("copy", Tr.revision)
                ToolTip.visible: hovered
                ToolTip.delay: 500
            }
        }

        TextEdit {
            id: valueText
            objectName: "colorValue"
            Layout.alignment: Qt.AlignHCenter
            text: String(ColorText.argb(picker.current))
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: true
            color: picker.Material.secondaryTextColor
            selectionColor: picker.Material.accentColor
            font.pixelSize: 13
            Keys.onPressed: (event) => picker.handleKey(event, selectedText)

            // A read-only text shows no cursor: its own ring while it has the keys.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: picker.Material.accentColor
                visible: valueText.activeFocus
            }
        }
    }

    // The opacity slider keeps the exact colour and changes its alpha only.
    function chooseOpacity(a) {
        const c = Qt.rgba(current.r, current.g, current.b, a)
        current = c
        alpha = a
        shadeBase = c
        if (!codeField.activeFocus)
            codeField.text = ColorText.hexArgb(c)
        picked(c)
    }
}
