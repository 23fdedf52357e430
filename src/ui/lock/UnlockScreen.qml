import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The lock's screen: logo and name in the middle, the version at the bottom, "need help" in the bar and
// no way back. While the app lock holds the window it also takes the PIN; after too many wrong ones it
// counts down until the next is taken.
Page {
    id: screen

    objectName: "unlockScreen"
    property alias controller: controller
    property alias pinField: pinField

    UnlockScreenController {
        id: controller
    }

    Component.onCompleted: controller.start()

    function submit() {
        if (!AppLock.locked || AppLock.retrySeconds > 0 || pinField.text.length === 0)
            return
        controller.submit(pinField.text)
        pinField.clear()
    }

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            Item {
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "needHelpButton"
                text: Tr.t("need_help", Tr.revision)
                onClicked: Navigator.toNamed("/feedback")
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.loading
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(300, parent.width - 32)
        spacing: 0
        visible: !controller.loading

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 100
            implicitHeight: 100
            RemoteImage {
                id: logo
                anchors.fill: parent
                url: controller.logoUrl
                fillMode: Image.PreserveAspectFit
                visible: status === Image.Ready
            }
            LogoWidget {
                anchors.fill: parent
                visible: logo.status !== Image.Ready
            }
        }
        Label {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: controller.displayName
            font.pointSize: 25
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }

        ColumnLayout {
            Layout.topMargin: 28
            Layout.fillWidth: true
            spacing: 8
            visible: AppLock.locked

            // Said above the field too: the field's own placeholder goes while it has the focus, which it
            // has from the start.
            Label {
                objectName: "pinLabel"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: Tr.t("enter_pin", Tr.revision)
            }
            TextField {
                id: pinField
                objectName: "pinField"
                Layout.fillWidth: true
                placeholderText: Tr.t("enter_pin", Tr.revision)
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{0,12}/
                }
                horizontalAlignment: TextInput.AlignHCenter
                font.pixelSize: 20
                enabled: AppLock.retrySeconds === 0
                focus: true
                Accessible.name: Tr.t("enter_pin", Tr.revision)
                onAccepted: screen.submit()
            }
            Button {
                objectName: "unlockButton"
                Layout.fillWidth: true
                text: Tr.t("unlock", Tr.revision)
                highlighted: true
                enabled: AppLock.retrySeconds === 0 && pinField.text.length >= 4
                onClicked: screen.submit()
            }
            Label {
                objectName: "unlockMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Style.error
                // Keeps its line when empty, so the column does not jump when a message appears.
                Layout.minimumHeight: 40
                text: AppLock.retrySeconds > 0
                      ? Tr.tw("pin_wait", {"seconds": AppLock.retrySeconds}, Tr.revision)
                      : controller.messageKey === "wrong_pin" && AppLock.failedAttempts > 0
                        ? Tr.t("wrong_pin", Tr.revision) : ""
            }
        }
    }

    VersionText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
    }
}
