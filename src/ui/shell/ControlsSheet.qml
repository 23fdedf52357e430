import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// A modal sheet rising from the bottom: the title (with an optional action control at the right), a
// divider, the content and a gap of 20, with 15 of padding; scrollable, at most maxWidth wide.
Popup {
    id: sheet

    property Component content
    property string title
    property Component action: null
    property real maxWidth: 0

    objectName: "controlsSheet"
    parent: Overlay.overlay
    modal: true
    // The sheet takes the keyboard when it opens: Tab reaches its controls and Escape closes it.
    focus: true
    Overlay.modal: Rectangle {
        color: Style.scrim
    }
    padding: 15
    width: maxWidth > 0 ? Math.min(maxWidth, parent.width) : parent.width
    height: Math.min(implicitHeight, parent.height * 0.8)
    x: (parent.width - width) / 2
    y: parent.height - height

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent.height; duration: 200; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        color: sheet.Material.dialogColor
        radius: 12
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            color: parent.color
        }
    }

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                DrawerTitle {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: sheet.title
                }
                Loader {
                    active: sheet.action !== null
                    sourceComponent: sheet.action
                    // An action that closes the sheet (a button that adds and is done) declares `sheet`.
                    onLoaded: if (item.hasOwnProperty("sheet")) item.sheet = sheet
                }
            }
            MenuSeparator {
                Layout.fillWidth: true
                padding: 0
            }
            Loader {
                objectName: "sheetContent"
                Layout.fillWidth: true
                sourceComponent: sheet.content
            }
            Item { implicitHeight: 20 }
        }
    }
}
