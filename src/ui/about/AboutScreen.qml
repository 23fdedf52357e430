import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The application's name and version, its web presence and the open-source licences. The licences and
// a licence's text open as pages inside the screen; the leading button goes back through them first.
Page {
    id: screen

    objectName: "aboutScreen"
    property alias controller: controller
    property alias pages: pages

    AboutScreenController {
        id: controller
    }

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "aboutBackButton"
                contentItem: Icon {
                    name: pages.depth > 1 || Utils.isSmallScreen ? "arrow_back" : "close"
                }
                onClicked: pages.depth > 1 ? pages.pop() : Navigator.back()
            }
            Label {
                objectName: "aboutTitle"
                Layout.fillWidth: true
                text: pages.currentItem && pages.currentItem.title ? pages.currentItem.title : Tr.t("about", Tr.revision)
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }
    }

    StackView {
        id: pages
        anchors.fill: parent
        initialItem: aboutList
    }

    Component {
        id: aboutList
        ListView {
            objectName: "aboutList"
            property string title: ""
            clip: true
            leftMargin: 15
            rightMargin: 15
            bottomMargin: 50
            model: controller.rows(Tr.revision)
            ScrollBar.vertical: ScrollBar {}
            // A link without an address is off and says why (under its title and as a tooltip).
            delegate: ReasonTip {
                id: rowTip
                required property var modelData
                width: ListView.view.width - 30
                reason: modelData.reason
                ItemDelegate {
                    id: rowItem
                    readonly property var modelData: rowTip.modelData
                    objectName: "aboutRow_" + modelData.id
                    focusPolicy: Qt.StrongFocus
                    enabled: modelData.id !== "version" && modelData.available
                    Accessible.name: modelData.title
                    contentItem: RowLayout {
                        spacing: 16
                        LogoWidget {
                            visible: rowItem.modelData.id === "version"
                            height: 32
                        }
                        Icon {
                            visible: rowItem.modelData.icon !== ""
                            name: rowItem.modelData.icon
                            size: 24
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: rowItem.modelData.title
                                font.pixelSize: 15
                                wrapMode: Text.Wrap
                                // The first row is information, not a disabled control.
                                color: rowItem.enabled || rowItem.modelData.id === "version"
                                       ? rowItem.Material.foreground : rowItem.Material.hintTextColor
                            }
                            Label {
                                objectName: "aboutRowSubtitle"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: rowItem.modelData.available ? rowItem.modelData.subtitle
                                                                  : rowItem.modelData.reason
                                color: Style.secondaryText
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                        Icon {
                            visible: rowItem.modelData.arrow
                            name: "chevron_right"
                            size: 20
                        }
                    }
                    onClicked: {
                        if (modelData.id === "licenses")
                            pages.push(licensesPage)
                        else
                            controller.activate(modelData.id)
                    }
                }
            }
        }
    }

    Component {
        id: licensesPage
        ListView {
            objectName: "licensesList"
            property string title: Tr.t("licenses", Tr.revision)
            clip: true
            leftMargin: 15
            rightMargin: 15
            bottomMargin: 50
            model: controller.licenses()
            ScrollBar.vertical: ScrollBar {}
            header: ColumnLayout {
                width: ListView.view.width - 30
                spacing: 4
                Item { implicitHeight: 12 }
                LogoWidget {
                    Layout.alignment: Qt.AlignHCenter
                    height: 48
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: controller.rows(Tr.revision)[0].title
                    font.pixelSize: 16
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 12
                    text: Tr.t("licenses_desc", Tr.revision)
                    color: Style.secondaryText
                }
            }
            delegate: ItemDelegate {
                required property var modelData
                objectName: "license_" + modelData.index
                width: ListView.view.width - 30
                text: modelData.name
                focusPolicy: Qt.StrongFocus
                onClicked: pages.push(licenseText, { title: modelData.name, index: modelData.index })
            }
        }
    }

    Component {
        id: licenseText
        Flickable {
            id: textPage
            objectName: "licenseTextPage"
            property string title
            property int index: -1
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            TextEdit {
                id: body
                objectName: "licenseBody"
                x: 15
                y: 20
                width: textPage.width - 30
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Material.foreground
                font.family: "monospace"
                font.pixelSize: 12
                text: controller.licenseText(textPage.index)
            }
        }
    }
}
