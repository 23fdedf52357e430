import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt5Compat.GraphicalEffects
import Vellumo

// The stock photo search: a search field with "Feeling Lucky" beside it, and below it the photos found
// (or a progress indicator, or why there are none). Choosing a photo makes it the background; the
// photographer's name links to their profile. Its controller lives as long as the widget.
Item {
    id: root

    readonly property alias controller: controller
    readonly property alias field: field
    readonly property alias results: results

    objectName: "unsplashWidget"
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 30 + Qt.inputMethod.keyboardRectangle.height

    UnsplashWidgetController {
        id: controller
    }

    Column {
        id: column
        x: 15
        y: 15
        width: root.width - 30
        spacing: 10

        Row {
            width: parent.width
            spacing: 8

            TextField {
                id: field
                objectName: "searchField"
                width: parent.width - lucky.width - parent.spacing
                height: 30
                topPadding: 0
                bottomPadding: 0
                leftPadding: 28
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 13
                maximumLength: 50
                placeholderText: Tr.t("abstract_backgrounds", Tr.revision)
                text: controller.text
                onTextEdited: controller.text = text
                onAccepted: controller.search(text)
                background: Rectangle {
                    radius: 15
                    color: Style.placeholderField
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

            ToolButton {
                id: lucky
                objectName: "feelingLuckyButton"
                width: 40
                height: 40
                anchors.verticalCenter: field.verticalCenter
                onClicked: controller.feelingLucky()
                contentItem: Icon {
                    name: "casino"
                    size: 22
                    color: lucky.Material.accentColor
                }
                ToolTip.text: Tr.t("feeling_lucky", Tr.revision)
                ToolTip.visible: hovered
                ToolTip.delay: 500
            }
        }

        Item {
            id: area
            objectName: "resultArea"
            width: parent.width
            height: 100

            BusyIndicator {
                objectName: "searchProgress"
                anchors.centerIn: parent
                visible: controller.status === UnsplashWidgetController.Loading
            }

            Label {
                objectName: "searchMessage"
                anchors.fill: parent
                visible: controller.status === UnsplashWidgetController.Error
                         || (controller.status === UnsplashWidgetController.Success && controller.results.length === 0)
                text: controller.status === UnsplashWidgetController.Error ? Tr.t(controller.message, Tr.revision)
                                                                         : Tr.t("empty_result", Tr.revision)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                color: Style.mutedText
            }

            ListView {
                id: results
                objectName: "searchResults"
                anchors.fill: parent
                visible: controller.status === UnsplashWidgetController.Success
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: controller.results

                StripScroll {
                    flickable: results
                    fadeColor: results.Material.dialogColor
                }

                delegate: Item {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "photoCard_" + index
                    width: 150
                    height: 100

                    RemoteImage {
                        id: picture
                        anchors.fill: parent
                        url: card.modelData.urls.thumb
                        visible: false
                    }
                    Rectangle {
                        id: mask
                        anchors.fill: parent
                        radius: 15
                        visible: false
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 15
                        color: Style.placeholderTile
                    }
                    OpacityMask {
                        anchors.fill: parent
                        source: picture
                        maskSource: mask
                    }

                    MouseArea {
                        objectName: "chooseArea"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: controller.choose(card.index)
                    }

                    AbstractButton {
                        id: byline
                        objectName: "byline"
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 6
                        anchors.bottomMargin: 2
                        padding: 4
                        hoverEnabled: true
                        onClicked: controller.openProfile(card.index)
                        // The name lies on the photo: the band keeps it readable on a light one.
                        background: Rectangle {
                            radius: 4
                            color: Style.tileLabelScrim
                        }
                        contentItem: Text {
                            text: Tr.t("by", Tr.revision) + ": " + (card.modelData.user ? card.modelData.user.first_name : "")
                            color: Style.tileLabel
                            font.pixelSize: 10
                            font.underline: byline.hovered
                            layer.enabled: true
                            layer.effect: DropShadow {
                                verticalOffset: 1
                                radius: 3
                                samples: 7
                                color: Style.bylineShadow
                            }
                        }
                    }
                }
            }
        }
    }
}
