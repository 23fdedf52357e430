import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// What every horizontal strip of the editor shares (the backgrounds, gradients, colours, filters, frames
// and annotation tools, the narrow window's tab bar): the mouse wheel and the touchpad scroll it sideways
// (a vertical wheel as well as a sideways or Shift one), an edge with more beyond it fades out under an
// arrow that scrolls on by most of a width, and the selected entry is brought into view when it changes.
//
//   ListView {
//       id: strip
//       orientation: ListView.Horizontal
//       StripScroll {
//           flickable: strip
//           selectedIndex: strip.currentIndex      // a ListView: the model's index of the chosen entry
//           // selectedItem: chosenTile            // any other Flickable: the chosen item itself
//           fadeColor: Style.panelCard             // what the strip stands on
//       }
//   }
//
// The helper lays itself over the flickable (not into its content), so it stays put while the strip
// moves; presses go through it to the tiles.
Item {
    id: scroll

    required property Flickable flickable
    // The entry to keep in view: a model index (ListView) or an item inside the flickable's content.
    property int selectedIndex: -1
    property Item selectedItem: null
    // The colour the edges fade into: what lies behind the strip.
    property color fadeColor: Material.background
    readonly property real fadeWidth: 28

    readonly property real minX: flickable.originX
    readonly property real maxX: flickable.originX + Math.max(0, flickable.contentWidth - flickable.width)
    readonly property bool overflows: flickable.contentWidth > flickable.width + 1
    readonly property bool moreBefore: overflows && flickable.contentX > minX + 1
    readonly property bool moreAfter: overflows && flickable.contentX < maxX - 1

    function scrollTo(x) {
        flickable.contentX = Math.max(minX, Math.min(maxX, x))
    }

    function scrollBy(dx) {
        flickable.cancelFlick()
        slide.stop()
        scrollTo(flickable.contentX + dx)
    }

    // Scrolls on by most of a width, in a short animation, as the edge arrows do.
    function page(direction) {
        flickable.cancelFlick()
        slide.to = Math.max(minX, Math.min(maxX, flickable.contentX + direction * flickable.width * 0.8))
        slide.restart()
    }

    // The least scroll that shows the item whole, with the fade's width to spare at the edges.
    function reveal(item) {
        if (!item || !overflows)
            return
        const left = item.mapToItem(flickable.contentItem, 0, 0).x
        const right = left + item.width
        const visibleLeft = flickable.contentX + fadeWidth
        const visibleRight = flickable.contentX + flickable.width - fadeWidth
        if (left < visibleLeft)
            scrollTo(left - fadeWidth)
        else if (right > visibleRight)
            scrollTo(right - flickable.width + fadeWidth)
    }

    function revealSelected() {
        if (!overflows)
            return
        if (selectedItem) {
            reveal(selectedItem)
        } else if (selectedIndex >= 0 && flickable.positionViewAtIndex !== undefined) {
            flickable.positionViewAtIndex(selectedIndex, ListView.Contain)
            const shown = flickable.itemAtIndex(selectedIndex)
            if (shown)
                reveal(shown)
        }
    }

    parent: flickable
    anchors.fill: parent
    z: 10

    onSelectedIndexChanged: Qt.callLater(revealSelected)
    onSelectedItemChanged: Qt.callLater(revealSelected)
    // A strip built narrower than its content (a narrow window, a long list) opens at the chosen entry.
    onOverflowsChanged: if (overflows) Qt.callLater(revealSelected)

    NumberAnimation {
        id: slide
        target: scroll.flickable
        property: "contentX"
        duration: 200
        easing.type: Easing.OutCubic
    }

    // Wheel and touchpad. A strip with nothing hidden lets the wheel through to what holds it (the side
    // panel scrolls on).
    MouseArea {
        objectName: "stripWheel"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            if (!scroll.overflows) {
                wheel.accepted = false
                return
            }
            // A touchpad reports pixels; a wheel reports eighths of a degree, 120 a notch.
            const pixels = wheel.pixelDelta
            let delta
            if (pixels.x !== 0 || pixels.y !== 0)
                delta = Math.abs(pixels.x) >= Math.abs(pixels.y) ? pixels.x : pixels.y
            else {
                const angle = wheel.angleDelta
                delta = (Math.abs(angle.x) >= Math.abs(angle.y) ? angle.x : angle.y) / 120 * 60
            }
            scroll.scrollBy(-delta)
            wheel.accepted = true
        }
    }

    // The edges: a fade over the cut entries and an arrow that scrolls on.
    Repeater {
        model: [{ side: -1, shown: scroll.moreBefore }, { side: 1, shown: scroll.moreAfter }]
        delegate: Item {
            id: edge
            required property var modelData
            objectName: modelData.side < 0 ? "stripFadeStart" : "stripFadeEnd"
            readonly property bool atStart: modelData.side < 0
            visible: opacity > 0
            opacity: modelData.shown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
            width: scroll.fadeWidth
            height: scroll.height
            x: atStart ? 0 : scroll.width - width

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: edge.atStart ? scroll.fadeColor : Qt.rgba(scroll.fadeColor.r, scroll.fadeColor.g, scroll.fadeColor.b, 0) }
                    GradientStop { position: 1; color: edge.atStart ? Qt.rgba(scroll.fadeColor.r, scroll.fadeColor.g, scroll.fadeColor.b, 0) : scroll.fadeColor }
                }
            }
            AbstractButton {
                objectName: edge.atStart ? "stripBack" : "stripOn"
                anchors.centerIn: parent
                width: 24
                height: 24
                // The wheel, the keys and a drag reach the same entries; the arrow is for the pointer.
                focusPolicy: Qt.NoFocus
                enabled: edge.modelData.shown
                onClicked: scroll.page(edge.modelData.side)
                background: Rectangle {
                    radius: width / 2
                    color: scroll.fadeColor
                    opacity: 0.85
                }
                contentItem: Icon {
                    name: edge.atStart ? "chevron_left" : "chevron_right"
                    size: 20
                }
            }
        }
    }
}
