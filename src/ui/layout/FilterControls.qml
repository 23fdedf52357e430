import QtQuick
import QtQuick.Controls
import Vellumo

// The filter strip: one tile per photo filter, each previewing the filter on the current image. The
// previews are made off the interface thread (FilterThumbnails) and arrive as they are ready. On narrow
// windows the tiles slide in from the right as they appear.
ListView {
    id: strip

    readonly property var editor: EditorController

    objectName: "filterControls"
    width: parent ? parent.width : 400
    implicitHeight: 50
    height: 50
    orientation: ListView.Horizontal
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    activeFocusOnTab: true
    model: FilterThumbnails.names
    currentIndex: Math.max(0, FilterThumbnails.names.indexOf(editor.filter))

    function choose(index) {
        if (!editor.isReady || index < 0 || index >= count)
            return
        currentIndex = index
        editor.filter = FilterThumbnails.names[index]
    }

    Keys.onSpacePressed: choose(currentIndex)
    Keys.onReturnPressed: choose(currentIndex)
    Keys.onEnterPressed: choose(currentIndex)

    StripScroll {
        flickable: strip
        fadeColor: Style.panelCard
        selectedIndex: strip.editor.hasMedia ? strip.currentIndex : -1
    }

    delegate: ListItemAnimation {
        id: cell
        required property string modelData
        required property int index
        animate: Utils.isSmallScreen
        startOffset: Qt.point(50, 0)
        width: button.implicitWidth
        height: strip.height
        FilterButton {
            id: button
            filterName: cell.modelData
            filterIndex: cell.index
            selected: strip.editor.hasMedia && strip.editor.filter === cell.modelData
            enabled: strip.editor.isReady
            keyboardCurrent: strip.activeFocus && cell.ListView.isCurrentItem
            onClicked: strip.choose(cell.index)
        }
    }
}
