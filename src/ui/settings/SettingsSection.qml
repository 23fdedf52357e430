import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// A collapsible section of the settings list: icon, title and subtitle; its rows, indented by 20, show
// when it is expanded (collapsed when the screen opens). Enter or Space on the header toggles it.
ColumnLayout {
    id: section

    property string icon
    property string title
    property string subtitle
    property bool expanded: false
    default property alias rows: body.data

    spacing: 0

    ItemDelegate {
        id: header
        objectName: "sectionHeader"
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: section.title
        onClicked: section.expanded = !section.expanded
        contentItem: RowLayout {
            spacing: 16
            Icon {
                name: section.icon
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: section.title
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: section.subtitle
                    color: Style.secondaryText
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            Icon {
                name: section.expanded ? "expand_less" : "expand_more"
            }
        }
    }

    ColumnLayout {
        id: body
        Layout.fillWidth: true
        Layout.leftMargin: 20
        visible: section.expanded
        spacing: 0
    }
}
