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
    // Set while a sheet opened from this one covers it: it is hidden, not gone (OverlayHost).
    property bool covered: false
    // How far the sheet has risen, 0 to 1. The place follows the height at every moment, so content that
    // grows after the sheet opened (a panel that builds late) never pushes it below the window.
    property real reveal: 0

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
    // Centred under the page it was opened from: beside the side panel while that is open on a wide
    // window, so a sheet of the bottom bar rises over the bar and the canvas, not over the panel.
    readonly property real pageLeft: !Utils.isSmallScreen && MainScreenController.sidePanelOpen ? Style.sidePanelWidth
                                                                                                : 0
    x: Math.round(width + pageLeft <= parent.width ? pageLeft + (parent.width - pageLeft - width) / 2
                                                   : (parent.width - width) / 2)
    y: parent.height - height * reveal
    // The place is ours alone: the window's edges are already kept by the height.
    margins: -1

    enter: Transition {
        NumberAnimation { property: "reveal"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "reveal"; to: 0; duration: 200; easing.type: Easing.InCubic }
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
        id: flick
        objectName: "sheetFlickable"
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height + 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            // Beside the scroll bar when there is one, so the ends of the sliders stay free.
            width: flick.width - (flick.ScrollBar.vertical.policy === ScrollBar.AlwaysOn ? 14 : 0)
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
                // Content that may have to close its sheet (a picker whose button went away) declares
                // `sheet`.
                onLoaded: if (item.hasOwnProperty("sheet")) item.sheet = sheet
            }
            Item { implicitHeight: 20 }
        }
    }
}
