import QtQuick
import QtQuick.Controls.Material
import Vellumo

// One gradient preset tile: a box of mediaButtonSize with corners of 10 filled with the preset's
// colours the way the canvas would lay them, linear from the first to the last alignment of
// `linearAlignment`, or radial around the last one with the box's shorter side as radius. A 2-pixel
// border in the primary colour marks it selected. Without an action it is dimmed and inert.
BarButton {
    id: root

    property var colors: []
    property bool selected: false
    property bool radial: false
    property var linearAlignment: [Qt.point(-1, 1), Qt.point(1, -1)]

    Canvas {
        id: canvas
        objectName: "preview"
        anchors.fill: parent

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (root.colors.length === 0)
                return
            const w = width, h = height
            const at = (a) => Qt.point((a.x + 1) / 2 * w, (a.y + 1) / 2 * h)
            const end = at(root.linearAlignment[root.linearAlignment.length - 1])
            let gradient
            if (root.radial) {
                gradient = ctx.createRadialGradient(end.x, end.y, 0, end.x, end.y, Math.min(w, h))
            } else {
                const begin = at(root.linearAlignment[0])
                gradient = ctx.createLinearGradient(begin.x, begin.y, end.x, end.y)
            }
            const n = root.colors.length
            for (let i = 0; i < n; ++i)
                gradient.addColorStop(n === 1 ? 0 : i / (n - 1), root.colors[i])
            ctx.fillStyle = gradient
            ctx.beginPath()
            ctx.roundedRect(0, 0, w, h, 10, 10)
            ctx.fill()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: root.selected ? 2 : 0
        border.color: root.Material.primaryColor
    }

    onColorsChanged: canvas.requestPaint()
    onRadialChanged: canvas.requestPaint()
    onLinearAlignmentChanged: canvas.requestPaint()
}
