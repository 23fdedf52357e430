import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The contact form: type, message and star rating, sent as an e-mail through the system's mail client;
// 4 stars or more on a platform with a store review offer the review shortcut.
Page {
    id: screen

    objectName: "feedbackScreen"
    property alias controller: controller
    property alias messageField: messageField
    // Set by the first Send: from then on the form shows what it still needs.
    property bool sendTried: false

    FeedbackScreenController {
        id: controller
        onMailNotOpened: recipient => {
            mailFailedDialog.recipient = recipient
            mailFailedDialog.open()
        }
    }

    // No mail client took the message: say so, and offer it for pasting elsewhere.
    Dialog {
        id: mailFailedDialog
        objectName: "mailFailedDialog"
        property string recipient
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        // From the window, never from the dialog itself, so the wrapped text does not feed back.
        contentWidth: Math.min(420, Utils.windowWidth - 96)
        title: Tr.t("mail_failed_title", Tr.revision)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        Label {
            objectName: "mailFailedText"
            width: mailFailedDialog.availableWidth
            text: Tr.tw("mail_failed_text", {"address": mailFailedDialog.recipient}, Tr.revision)
            wrapMode: Text.Wrap
        }
        // A plain row: the style's button box sizes its buttons from the dialog's width, which is sized
        // from the buttons.
        footer: Item {
            implicitHeight: 52
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Button {
                    objectName: "mailFailedClose"
                    text: Tr.t("cancel", Tr.revision)
                    flat: true
                    onClicked: mailFailedDialog.reject()
                }
                Button {
                    objectName: "copyMailButton"
                    text: Tr.t("copy_message", Tr.revision)
                    flat: true
                    onClicked: mailFailedDialog.accept()
                }
            }
        }
        onAccepted: controller.copyUnsentMail()
    }

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            AppBarLeadingButton {}
            Label {
                objectName: "feedbackTitle"
                Layout.fillWidth: true
                text: Tr.t("contact", Tr.revision) + " " + controller.appName
                font.pixelSize: 20
                elide: Text.ElideRight
            }
            // Off, saying why, while no contact address is configured for the chosen type.
            ReasonTip {
                reason: controller.canSend ? "" : Tr.t("mail_not_configured", Tr.revision)
                Button {
                    objectName: "sendButton"
                    flat: true
                    enabled: controller.canSend
                    text: Tr.t("send", Tr.revision)
                    icon.source: ""
                    contentItem: RowLayout {
                        spacing: 6
                        Icon {
                            name: "send"
                            size: 20
                            color: sendButtonLabel.color
                        }
                        Label {
                            id: sendButtonLabel
                            text: Tr.t("send", Tr.revision)
                            color: controller.canSend ? Material.foreground : Material.hintTextColor
                        }
                    }
                    onClicked: {
                        screen.sendTried = true
                        controller.send()
                    }
                }
            }
            Item {
                implicitWidth: 10
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + 30
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 15
            y: 15
            width: flick.width - 30
            spacing: 0

            Label {
                text: Tr.t("type", Tr.revision)
                color: Style.secondaryText
                font.pixelSize: 12
            }
            ComboBox {
                id: typeBox
                objectName: "typeBox"
                Layout.fillWidth: true
                textRole: "text"
                valueRole: "value"
                model: [
                    { text: Tr.t("feedback", Tr.revision), value: Utils.Feedback },
                    { text: Tr.t("suggestion", Tr.revision), value: Utils.Suggestion },
                    { text: Tr.t("issue", Tr.revision), value: Utils.Issue }
                ]
                // The items are in the order of the type's values.
                currentIndex: controller.type
                onActivated: controller.type = currentValue
            }

            Item { implicitHeight: 20 }

            Label {
                text: Tr.t("write_concern", Tr.revision) + "..."
                color: messageField.activeFocus ? Style.accentText : Style.secondaryText
                font.pixelSize: 12
            }
            ScrollView {
                Layout.fillWidth: true
                // 3 to 10 lines.
                Layout.preferredHeight: Math.max(3, Math.min(10, messageField.lineCount)) * messageField.font.pixelSize * 1.45 + messageField.topPadding + messageField.bottomPadding
                TextArea {
                    id: messageField
                    objectName: "messageField"
                    focus: true
                    wrapMode: TextEdit.Wrap
                    placeholderText: Tr.t("write_concern", Tr.revision) + "..."
                    text: controller.message
                    onTextChanged: {
                        if (text.length > 2000)
                            remove(2000, text.length)
                        controller.message = text
                    }
                    Component.onCompleted: forceActiveFocus()
                }
            }
            Label {
                objectName: "messageError"
                Layout.fillWidth: true
                visible: controller.messageError !== ""
                text: controller.messageError
                color: Material.color(Material.Red)
                font.pixelSize: 12
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "messageHelper"
                    Layout.fillWidth: true
                    text: Tr.t("write_concern_helper", Tr.revision)
                    color: Style.secondaryText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 5
                    elide: Text.ElideRight
                }
                Label {
                    text: controller.message.length + "/" + 2000
                    color: Style.secondaryText
                    font.pixelSize: 12
                    Layout.alignment: Qt.AlignTop
                }
            }

            Item { implicitHeight: 20 }

            StarRatingBar {
                objectName: "feedbackStars"
                rating: controller.rating
                // Asked for once Send was pressed, not before the user did anything.
                asking: screen.sendTried
                onRated: value => controller.rating = value
            }

            ColumnLayout {
                objectName: "reviewBlock"
                visible: controller.showsReview
                Layout.fillWidth: true
                spacing: 0
                Item { implicitHeight: 20 }
                Button {
                    objectName: "reviewButton"
                    highlighted: true
                    contentItem: RowLayout {
                        spacing: 8
                        Icon {
                            name: "star_outline"
                            size: 20
                            color: Style.textOnAccent
                        }
                        Label {
                            text: Tr.t("rate_review", Tr.revision) + " " + controller.appName + " on " + controller.storeName
                            color: Style.textOnAccent
                        }
                    }
                    onClicked: controller.review()
                }
                Item { implicitHeight: 10 }
                Label {
                    Layout.fillWidth: true
                    text: Tr.tw("spread_word", { "w1": controller.appName }, Tr.revision)
                    color: Style.secondaryText
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
