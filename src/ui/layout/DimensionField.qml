import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// One number field of the dimension form: only digits get in, Enter submits. Its text lives in the
// editing session (`fieldText`), so a resize or a reset rewrites what it shows.
TextField {
    id: field

    // The session's text for this field, and where typing goes.
    property string fieldText
    // Enter was pressed with this text.
    signal submitted(string text)
    // The text changed by typing (already filtered).
    signal edited(string text)

    implicitWidth: 70
    implicitHeight: Utils.isSmallScreen ? 35 : 25
    topPadding: 0
    bottomPadding: 0
    leftPadding: 4
    rightPadding: 4
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 13
    color: EditorController.isReady ? Material.foreground : Style.secondaryText
    inputMethodHints: Qt.ImhDigitsOnly
    selectByMouse: true
    enabled: EditorController.isReady

    background: Rectangle {
        radius: 4
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.Material.accentColor : field.Material.dividerColor
    }

    // Not a binding: typing assigns the text, and the session's value is copied in when it changes.
    Component.onCompleted: text = fieldText
    onFieldTextChanged: if (text !== fieldText) text = fieldText
    onTextEdited: {
        const kept = LayoutController.digitsOnly(text)
        if (kept !== text) {
            const at = Math.max(0, cursorPosition - (text.length - kept.length))
            text = kept
            cursorPosition = at
        }
        edited(kept)
    }
    onAccepted: submitted(text)
}
