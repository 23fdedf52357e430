import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Vellumo

// A secondary screen shown over the editor on wide windows: 600 x 900 with corners rounded by 10
// (smaller only where the window itself is smaller).
Popup {
    id: dialog

    property string route
    // Navigator's number of this dialog, reported back when it closes.
    property int number
    property Component screenComponent

    objectName: "routeDialog"
    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: Math.min(600, parent ? parent.width - 32 : 600)
    height: Math.min(900, parent ? parent.height - 32 : 900)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 10
        color: dialog.Material.dialogColor
    }

    Overlay.modal: Rectangle {
        color: Style.scrim
    }

    // The screen is cut to the rounded corners too (its own bar would otherwise square them).
    contentItem: Item {
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: dialog.width
                height: dialog.height
                radius: 10
            }
        }
        Loader {
            anchors.fill: parent
            sourceComponent: dialog.screenComponent
        }
    }
}
