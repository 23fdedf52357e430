import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The strip of photo backgrounds in the bottom panel: the Unsplash and Upload buttons, then a tile per
// photo (the built-in photos first, then those fetched from the stock photo service). Everything is inert
// until the design has an image and a background.
Item {
    id: root

    readonly property var editor: EditorController
    readonly property bool active: editor.hasBackground && editor.hasMedia
    // The search sheet while it is open; made on opening and destroyed on closing, with its controller.
    property var searchSheet: null
    readonly property alias strip: strip

    // Network pictures go through the application's picture loader and its disk cache.
    function pictureOf(address) {
        return /^https?:\/\//.test(address) ? "image://remote/" + encodeURIComponent(address) : address
    }

    function openSearch() {
        if (searchSheet)
            return
        const sheet = searchSheetComponent.createObject(root)
        searchSheet = sheet
        sheet.closed.connect(() => {
            if (root.searchSheet === sheet)
                root.searchSheet = null
            sheet.destroy()
        })
        sheet.open()
    }

    objectName: "imageControls"
    implicitHeight: 50
    implicitWidth: strip.contentWidth

    ListView {
        id: strip
        objectName: "photoStrip"
        anchors.fill: parent
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: ImageControlsController.items
        cacheBuffer: 400

        StripScroll {
            flickable: strip
            fadeColor: Style.panelCard
            selectedIndex: {
                if (root.editor.backgroundType !== BackgroundType.Url)
                    return -1
                const items = ImageControlsController.items
                for (let i = 0; i < items.length; ++i) {
                    if (items[i].regular === root.editor.backgroundUrl)
                        return i
                }
                return -1
            }
        }

        delegate: Row {
            id: entry
            required property var modelData
            required property int index
            height: strip.height

            // Only the first entry carries the two buttons.
            Loader {
                active: entry.index === 0
                visible: active
                sourceComponent: Row {
                    BarButton {
                        objectName: "unsplashButton"
                        label: "Unsplash"
                        tooltip: Tr.t("unsplash_photos", Tr.revision)
                        tapAction: root.active ? () => root.openSearch() : null
                        BarImageButton {
                            picture: ImageControlsController.unsplashPicture
                        }
                    }

                    BarButton {
                        objectName: "uploadButton"
                        label: Tr.t("upload", Tr.revision)
                        tooltip: Tr.t("upload", Tr.revision)
                        tapAction: root.active ? () => MediaController.importBackground() : null
                        BarImageButton {
                            picture: ImageControlsController.uploadPicture
                        }
                    }
                }
            }

            ListItemAnimation {
                animate: Utils.isSmallScreen
                startOffset: Qt.point(50, 0)
                BarButton {
                    id: tile
                    objectName: "photoTile_" + entry.index
                    readonly property string regular: entry.modelData.regular
                    readonly property bool selected: root.editor.backgroundType === BackgroundType.Url
                                                     && root.editor.backgroundUrl === regular
                    label: ""
                    tooltip: entry.modelData.tooltip !== undefined ? entry.modelData.tooltip : entry.modelData.name
                    tapAction: root.active ? () => ImageControlsController.choosePhoto(tile.regular) : null
                    BarImageButton {
                        picture: root.pictureOf(entry.modelData.thumb)
                        selected: tile.selected
                    }
                }
            }
        }
    }

    Component {
        id: searchSheetComponent
        Popup {
            id: sheet
            objectName: "unsplashSheet"
            parent: Overlay.overlay
            modal: true
            // The editor stays in full view behind the sheet.
            Overlay.modal: Item {}
            padding: 0
            width: parent.width
            height: Math.min(implicitHeight, parent.height * 0.9)
            x: 0
            // As the controls sheet: the place follows the height while the sheet rises and after.
            property real reveal: 0
            y: parent.height - height * reveal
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
            contentItem: UnsplashWidget {}
        }
    }
}
