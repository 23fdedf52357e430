import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The font picker: the catalogue's families, each previewed in its own typeface, filtered by the search
// field; choosing one hands it to the text tool and closes the page. The grid makes only the cells in
// view (no cache buffer), so only the families shown ask for their typeface; until it has arrived a
// preview is set in the interface's typeface.
Page {
    id: screen

    objectName: "fontsScreen"
    property alias controller: controller
    property alias searchField: field
    property alias grid: grid

    FontsScreenController {
        id: controller
    }

    function pickCurrent() {
        if (grid.count > 0)
            controller.pick(controller.families[Math.max(0, grid.currentIndex)])
    }

    Keys.onEscapePressed: Navigator.back()
    // Once the page is in the window (a page of the stack is not yet while it is being made), typing
    // goes to the search.
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            spacing: 0
            AppBarLeadingButton {
                focusPolicy: Qt.NoFocus
            }
            TextField {
                id: field
                objectName: "fontSearchField"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                Layout.alignment: Qt.AlignVCenter
                topPadding: 0
                bottomPadding: 0
                leftPadding: 28
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 13
                // The bar's own foreground is meant for its coloured background, not for the pill.
                color: Style.searchPillText
                placeholderTextColor: Style.searchPillHint
                maximumLength: 50
                placeholderText: Tr.t("search_google_fonts", Tr.revision)
                focus: true
                onTextChanged: controller.search(text)
                Keys.onEscapePressed: Navigator.back()
                Keys.onDownPressed: grid.forceActiveFocus()
                Keys.onReturnPressed: screen.pickCurrent()
                Keys.onEnterPressed: screen.pickCurrent()
                KeyNavigation.tab: grid
                background: Rectangle {
                    radius: 15
                    // A light pill on the coloured bar of the light theme, a faint one on the dark bar.
                    color: Style.searchPill
                    border.width: field.activeFocus ? 1 : 0
                    border.color: field.Material.accentColor
                }

                Icon {
                    name: "search"
                    size: 15
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    color: Style.mutedText
                }
            }
            Item {
                implicitWidth: 10
            }
        }
    }

    BusyIndicator {
        objectName: "fontsProgress"
        anchors.centerIn: parent
        visible: controller.status === FontsScreenController.Loading
    }

    Label {
        objectName: "fontsEmpty"
        anchors.centerIn: parent
        visible: controller.status === FontsScreenController.Empty
        text: Tr.t("empty_result", Tr.revision)
    }

    GridView {
        id: grid
        objectName: "fontGrid"
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.topMargin: 5
        visible: controller.status === FontsScreenController.Success
        model: controller.families
        // Two columns 5 apart, each card twice as wide as high.
        cellWidth: width / 2
        cellHeight: (cellWidth - 5) / 2 + 5
        cacheBuffer: 0
        clip: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        KeyNavigation.backtab: field
        Keys.onReturnPressed: screen.pickCurrent()
        Keys.onEnterPressed: screen.pickCurrent()
        Keys.onEscapePressed: Navigator.back()
        Keys.onUpPressed: event => {
            if (currentIndex < 2)
                field.forceActiveFocus()
            else
                moveCurrentIndexUp()
        }

        delegate: Item {
            id: cell

            required property string modelData
            required property int index
            // Read again whenever a typeface arrives.
            readonly property bool ownTypeface: FontCatalogue.revision >= 0 && FontCatalogue.isAvailable(modelData)

            objectName: "fontCell"
            width: grid.cellWidth
            height: grid.cellHeight

            Component.onCompleted: FontCatalogue.request(modelData)

            Rectangle {
                id: card
                width: parent.width - 5
                height: parent.height - 5
                radius: 15
                color: Style.panelCard
                border.width: cell.GridView.isCurrentItem && grid.activeFocus ? 2 : (Style.dark ? 0 : 1)
                border.color: cell.GridView.isCurrentItem && grid.activeFocus ? Material.accentColor : Style.drawerCardBorder

                Label {
                    objectName: "fontPreview"
                    anchors.fill: parent
                    anchors.margins: 8
                    text: cell.modelData
                    font.family: cell.ownTypeface ? cell.modelData : App.fontFamily
                    font.pixelSize: 30
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: tap.pressed ? Style.pressedOverlay : hover.hovered ? Style.hoverOverlay : "transparent"
                }

                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    id: tap
                    onTapped: controller.pick(cell.modelData)
                }
            }
        }
    }
}
