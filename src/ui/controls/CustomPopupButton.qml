import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// An icon button that opens a popup menu of entries. `entries` is an array of {id, label, icon, hint,
// action} or a function that builds one; it is read when the menu opens.
ToolButton {
    id: root

    property string iconName
    property string tooltip
    property var entries: []
    property bool busy: false
    // See EntriesMenu.actAfterClosing.
    property bool actAfterClosing: false
    readonly property alias menu: menu

    // An entry was chosen.
    signal chosen(var entry)

    function openMenu() {
        menu.entries = typeof entries === "function" ? entries() : entries
        // Right-aligned under the button; the menu's margins keep it inside the window.
        menu.popup(root, root.width - menu.implicitWidth, root.height)
    }

    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24
        Icon {
            anchors.centerIn: parent
            visible: !root.busy
            name: root.iconName
            color: root.enabled ? root.Material.foreground : root.Material.hintTextColor
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: root.busy
            size: 20
            padding: 0
            color: root.Material.foreground
        }
    }
    onClicked: openMenu()

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered && !menu.visible
    ToolTip.delay: 500

    EntriesMenu {
        id: menu
        actAfterClosing: root.actAfterClosing
        onChosen: entry => root.chosen(entry)
    }
}
