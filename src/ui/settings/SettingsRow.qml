import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// One row of a settings section: title, optional subtitle, an optional check mark (the chosen value,
// highlighted) or trailing arrow.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property bool chosen: false
    property bool arrow: false
    property string leading

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    highlighted: chosen
    Accessible.name: title
    contentItem: RowLayout {
        spacing: 12
        Label {
            visible: row.leading !== ""
            text: row.leading
            font.pixelSize: 15
            font.weight: Font.Medium
            Layout.minimumWidth: 80
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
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
        Icon {
            visible: row.chosen || row.arrow
            name: row.chosen ? "check" : "chevron_right"
            size: 20
        }
    }
}
