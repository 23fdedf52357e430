import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A collapsible section of the side menu: its title in upper case (12, bold) and its panel in a card.
// The panel stays built while the section is collapsed, so it keeps its state.
Column {
    id: section

    property string title
    property bool expanded: false
    default property alias content: card.contentData

    spacing: 0

    ItemDelegate {
        objectName: "sectionHeader"
        width: section.width
        height: 40
        leftPadding: 16
        contentItem: Item {
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: section.title.toUpperCase()
                font.pixelSize: 12
                font.bold: true
                elide: Text.ElideRight
                width: parent.width - 30
            }
            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: section.expanded ? "expand_less" : "expand_more"
                size: 20
            }
        }
        // Delegates take no focus by default; a section header is a control of its own here.
        focusPolicy: Qt.StrongFocus
        onClicked: section.expanded = !section.expanded
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    Item {
        width: section.width
        height: section.expanded ? card.implicitHeight + 8 : 0
        visible: section.expanded
        Pane {
            id: card
            x: 10
            width: parent.width - 20
            padding: 15
            Material.elevation: Style.dark ? 0 : 1
            background: Rectangle {
                radius: 10
                color: Style.drawerCard
                border.width: Style.dark ? 0 : 1
                border.color: Style.drawerCardBorder
            }
        }
    }
}
