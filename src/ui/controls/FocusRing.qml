import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The one keyboard focus ring of the window: a ring in the accent colour around whichever control holds
// the keyboard focus, shown while that focus came from the keyboard (Tab, Shift+Tab, a shortcut: the
// control's visualFocus) and never after a click. It lies over popups, sheets and the side menu alike,
// and follows the control while it moves. A control reached by Tab inside something that scrolls (a
// sheet, the side menu, a strip) is scrolled into view first.
//
// One FocusRing sits in the interface's root (AppRoot); controls need nothing of their own. A control
// that draws its own focus (the colour picker's wheel) is left to it: plain items have no visualFocus.
Item {
    id: ring

    readonly property Item target: {
        const item = Window.activeFocusItem
        return item && item.visualFocus === true ? item : null
    }
    readonly property real spread: 3

    // Walks up from the control and scrolls every Flickable on the way just far enough to show it.
    function reveal(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentItem === undefined || p.contentX === undefined || p.originX === undefined)
                continue
            const r = item.mapToItem(p, 0, 0, item.width, item.height)
            const margin = 8
            if (p.contentHeight > p.height) {
                if (r.y < 0)
                    p.contentY = Math.max(p.originY, p.contentY + r.y - margin)
                else if (r.y + r.height > p.height)
                    p.contentY = Math.min(p.originY + p.contentHeight - p.height,
                                          p.contentY + r.y + r.height - p.height + margin)
            }
            if (p.contentWidth > p.width) {
                if (r.x < 0)
                    p.contentX = Math.max(p.originX, p.contentX + r.x - margin)
                else if (r.x + r.width > p.width)
                    p.contentX = Math.min(p.originX + p.contentWidth - p.width,
                                          p.contentX + r.x + r.width - p.width + margin)
            }
        }
    }

    function follow() {
        if (!target || !target.visible) {
            frame.visible = false
            return
        }
        const r = target.mapToItem(ring.parent, 0, 0, target.width, target.height)
        frame.x = r.x - spread
        frame.y = r.y - spread
        frame.width = r.width + 2 * spread
        frame.height = r.height + 2 * spread
        frame.visible = true
    }

    objectName: "focusRing"
    // Over everything the window shows, popups included; it never takes the pointer.
    parent: Overlay.overlay
    anchors.fill: parent
    z: 100000
    enabled: false

    onTargetChanged: {
        if (target)
            reveal(target)
        follow()
    }

    // The control moves without telling (a sheet rising, a strip scrolling): follow it on every frame
    // the window draws while a ring is shown.
    Connections {
        target: ring.target ? ring.Window.window : null
        function onAfterAnimating() { ring.follow() }
    }

    Rectangle {
        id: frame
        objectName: "focusFrame"
        visible: false
        color: "transparent"
        radius: Math.min(10, height / 2)
        border.width: 2
        border.color: ring.Material.accentColor
    }
}
