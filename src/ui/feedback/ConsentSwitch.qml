import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// A switch row of the consent panel: icon, title, an optional subtitle and the switch at the end.
SwitchDelegate {
    id: row

    property string iconName
    property string subtitle

    signal toggledTo(bool on)

    Layout.fillWidth: true
    padding: 4
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    onToggled: toggledTo(checked)
    contentItem: RowLayout {
        spacing: 16
        Icon {
            name: row.iconName
            size: 24
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.rightMargin: row.indicator.width + row.spacing
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.text
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                color: Style.secondaryText
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
