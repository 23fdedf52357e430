import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The sign-in panel: the e-mail form (title and skip, address, send button, newsletter box) until the
// link is sent, then the "sent" view. While it exists the application listens for the link coming back.
Pane {
    id: root

    objectName: "authWidget"
    readonly property alias controller: controller
    // Emitted when the panel is done (skipped, or the editor was opened); the dialog around it closes.
    signal finished()

    padding: 0
    background: null
    implicitWidth: 400

    AuthWidgetController {
        id: controller
        onRouteRequested: route => {
            root.finished()
            Navigator.toNamed(route, Utils.ReplaceAll)
        }
        onConsentRequested: consentDialog.open()
    }

    Component.onCompleted: {
        AppService.initDeepLinks()
        emailField.forceActiveFocus()
    }
    Component.onDestruction: AppService.deinitDeepLinks()

    StackLayout {
        id: views
        width: root.availableWidth
        // As high as the view it shows, not the taller of the two.
        implicitHeight: currentIndex === 1 ? sentView.implicitHeight : form.implicitHeight
        currentIndex: controller.linkSent ? 1 : 0

        ColumnLayout {
            id: form
            objectName: "authForm"
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                GradientTitle {
                    objectName: "authTitle"
                    Layout.fillWidth: true
                    text: Tr.t("authenticate", Tr.revision)
                    font.pixelSize: Utils.isSmallScreen ? 20 : 32
                }
                Button {
                    objectName: "skipButton"
                    flat: true
                    text: Tr.t("skip", Tr.revision)
                    icon.source: ""
                    contentItem: RowLayout {
                        spacing: 6
                        Label { text: Tr.t("skip", Tr.revision); font.bold: true; color: Style.accentText }
                        Icon { name: "skip_next"; size: 20; color: Style.accentText }
                    }
                    onClicked: controller.skip()
                }
            }

            // Without a sign-in back end the form cannot send anything: it says so, and Skip stays.
            Label {
                objectName: "signInUnavailable"
                Layout.fillWidth: true
                // Clear of the address field's label, which sits above the field.
                Layout.bottomMargin: 14
                visible: !SupabaseAuthService.configured
                text: Tr.t("signin_not_configured", Tr.revision)
                color: Style.secondaryText
                wrapMode: Text.Wrap
            }

            TextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                focus: true
                placeholderText: Tr.t("email_address", Tr.revision)
                enabled: !controller.sending && SupabaseAuthService.configured
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: controller.emailField
                onTextEdited: controller.emailField = text
                onAccepted: controller.submit()
                Label {
                    anchors.bottom: parent.top
                    anchors.left: parent.left
                    text: Tr.t("email", Tr.revision)
                    font.pixelSize: 12
                    color: Style.secondaryText
                }
            }
            Label {
                objectName: "emailError"
                Layout.topMargin: -10
                visible: controller.emailError !== ""
                text: Tr.t(controller.emailError, Tr.revision)
                color: root.Material.color(Material.Red)
                font.pixelSize: 12
            }

            ReasonTip {
                Layout.fillWidth: true
                reason: SupabaseAuthService.configured ? "" : Tr.t("signin_not_configured", Tr.revision)
                Button {
                    objectName: "sendButton"
                    highlighted: true
                    enabled: !controller.sending && SupabaseAuthService.configured
                    onClicked: controller.submit()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        BusyIndicator {
                            objectName: "sendingSpinner"
                            visible: controller.sending
                            size: 18
                            padding: 0
                            color: Style.textOnAccent
                        }
                        Icon { visible: !controller.sending; name: "send"; size: 18; color: Style.textOnAccent }
                        Label {
                            color: Style.textOnAccent
                            font.bold: true
                            text: controller.sending ? Tr.t("sending", Tr.revision) + "..."
                                                     : Tr.t("send_magic_link", Tr.revision)
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }

            // The newsletter box: title and promise on the left, the box on the right; the whole row toggles.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: Tr.tw("app_newsletter", { "w1": controller.displayName }, Tr.revision)
                        wrapMode: Text.WordWrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: Tr.t("newsletter_promise", Tr.revision)
                        color: Style.secondaryText
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                    }
                    TapHandler {
                        onTapped: controller.subscribe = !controller.subscribe
                    }
                }
                CheckBox {
                    objectName: "subscribeBox"
                    checked: controller.subscribe
                    onToggled: controller.subscribe = checked
                }
            }
        }

        ColumnLayout {
            id: sentView
            objectName: "authSent"
            spacing: 16
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: "email"
                size: 96
                color: root.Material.accent
            }
            GradientTitle {
                Layout.alignment: Qt.AlignHCenter
                text: Tr.t("magic_link_sent", Tr.revision)
                font.pixelSize: 20
            }
            Label {
                objectName: "sentInstruction"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Style.secondaryText
                text: Tr.tw("magic_link_sent_instruction", {"w1": controller.email}, Tr.revision)
            }
        }
    }

    // macOS and iOS ask for consent before the first sign-in or skip.
    Dialog {
        id: consentDialog
        parent: Overlay.overlay
        modal: true
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        closePolicy: Popup.NoAutoClose
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: Math.min(400, parent.width - 80)
        leftPadding: 40
        rightPadding: 40
        topPadding: 24
        bottomPadding: 24
        contentItem: Loader {
            source: Navigator.componentUrl("ConsentWidget")
            onLoaded: if (item.finished) item.finished.connect(consentDialog.close)
        }
        onClosed: controller.consentClosed()
    }
}
