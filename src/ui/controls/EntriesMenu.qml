import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The popup menu of CustomPopupButton and DropdownPopupButton: entries {id, label, icon, hint, action,
// selected}, popupItemHeight high, with 20-pixel icons on wide windows and the default size on narrow
// ones; the icon, a gap of 10, the label (in the primary colour while selected) and the hint (grey, 13)
// at the right end.
Menu {
    id: menu

    property var entries: []
    // Whether a chosen entry waits until the menu has closed (its exit transition included): an entry
    // that captures the screen must not find the menu in the picture.
    property bool actAfterClosing: false
    property var pendingEntry: null

    function act(entry) {
        if (typeof entry.action === "function")
            entry.action()
        menu.chosen(entry)
    }

    // An entry was chosen (after its own action, if it has one).
    signal chosen(var entry)

    modal: false
    margins: 8
    // As wide as the widest entry.
    implicitWidth: {
        let widest = 180
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth)
        return widest + leftPadding + rightPadding
    }

    onClosed: {
        const entry = pendingEntry
        pendingEntry = null
        if (entry)
            act(entry)
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            id: item
            required property var modelData
            objectName: "entry_" + (modelData.id !== undefined ? modelData.id : modelData.label)
            text: modelData.label
            height: Utils.popupItemHeight
            implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
            contentItem: Item {
                implicitWidth: row.implicitWidth + (hintLabel.visible ? hintLabel.implicitWidth + 24 : 0)
                implicitHeight: Math.max(row.implicitHeight, hintLabel.implicitHeight)
                Row {
                    id: row
                    spacing: 10
                    anchors.verticalCenter: parent.verticalCenter
                    Icon {
                        visible: (item.modelData.icon || "") !== ""
                        name: item.modelData.icon || ""
                        size: Utils.isSmallScreen ? 24 : 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: item.modelData.label
                        color: item.modelData.selected ? Style.accentText : item.Material.foreground
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Label {
                    id: hintLabel
                    visible: text !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.modelData.hint || ""
                    color: Style.secondaryText
                    font.pixelSize: 13
                }
            }
            onTriggered: {
                if (menu.actAfterClosing)
                    menu.pendingEntry = modelData
                else
                    menu.act(modelData)
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
