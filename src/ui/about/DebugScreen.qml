import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The developer page: who is signed in, resets of the consent and of the skipped sign-in, a test page
// and the rating dialog. No control of the application opens it; it is reached by its route.
Page {
    id: screen

    objectName: "debugScreen"
    property alias controller: controller
    property alias pages: pages

    DebugScreenController {
        id: controller
    }

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "debugBackButton"
                contentItem: Icon {
                    name: pages.depth > 1 || Utils.isSmallScreen ? "arrow_back" : "close"
                }
                onClicked: pages.depth > 1 ? pages.pop() : Navigator.back()
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("debugging", Tr.revision)
                font.pixelSize: 20
            }
        }
    }

    StackView {
        id: pages
        anchors.fill: parent
        initialItem: ListView {
            objectName: "debugList"
            clip: true
            model: [
                { id: "authUser", title: "auth_user" },
                { id: "resetConsent", title: "reset_consent" },
                { id: "resetSkipAuth", title: "reset_skip_auth" },
                { id: "canvas", title: "canvas" },
                { id: "rateDialog", title: "rate_dialog" },
                { id: "signIn", title: "sign_in" }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "debugRow_" + modelData.id
                width: ListView.view.width
                text: Tr.t(modelData.title, Tr.revision)
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    switch (modelData.id) {
                    case "authUser": controller.logAuthUser(); break
                    case "resetConsent": controller.resetConsent(); break
                    case "resetSkipAuth": controller.resetSkipAuth(); break
                    case "rateDialog": controller.showRateDialog(); break
                    default: pages.push(testPage)
                    }
                }
            }
        }
    }

    Component {
        id: testPage
        Item {
            objectName: "debugTestPage"
            Image {
                anchors.fill: parent
                source: controller.testPhoto
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            RoundButton {
                objectName: "debugFloatingButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                width: 56
                height: 56
                highlighted: true
                contentItem: Icon {
                    name: "arrow_back"
                    color: Style.textOnAccent
                }
                onClicked: pages.pop()
            }
        }
    }
}
