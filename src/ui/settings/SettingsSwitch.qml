import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// A switch row of the settings: title, subtitle and the switch at the end. Space toggles it; toggled
// reports the user's choice (the caller writes the setting).
SwitchDelegate {
    id: row

    property string subtitle

    signal toggledTo(bool on)

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    onToggled: toggledTo(checked)
    contentItem: ColumnLayout {
        spacing: 2
        Label {
            Layout.fillWidth: true
            Layout.rightMargin: row.indicator.width + row.spacing
            text: row.text
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            Layout.rightMargin: row.indicator.width + row.spacing
            text: row.subtitle
            color: Style.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
}
