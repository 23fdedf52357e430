import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The rating panel: a review and a star rating. Four or five stars lead to the store review, fewer to
// the feedback e-mail. Shown in a dialog 400 wide.
Pane {
    id: root

    objectName: "rateWidget"
    readonly property alias controller: controller
    property alias reviewField: reviewField
    // The dialog around the panel closes (nothing here asks for it; kept for the panel dialog's contract).
    signal finished()

    padding: 0
    background: null
    implicitWidth: 400

    RateWidgetController {
        id: controller
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 0

        GradientTitle {
            objectName: "rateTitle"
            Layout.fillWidth: true
            text: Tr.t("rate_review", Tr.revision)
            font.pixelSize: Utils.isSmallScreen ? 20 : 32
        }

        Item { implicitHeight: 15 }

        Label {
            text: Tr.t("write_review_here", Tr.revision) + "..."
            color: reviewField.activeFocus ? Style.accentText : Style.secondaryText
            font.pixelSize: 12
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(3, Math.min(10, reviewField.lineCount)) * reviewField.font.pixelSize * 1.45 + reviewField.topPadding + reviewField.bottomPadding
            TextArea {
                id: reviewField
                objectName: "reviewField"
                focus: true
                wrapMode: TextEdit.Wrap
                placeholderText: Tr.t("write_review_here", Tr.revision) + "..."
                text: controller.review
                onTextChanged: {
                    if (text.length > 2000)
                        remove(2000, text.length)
                    controller.review = text
                }
                Component.onCompleted: forceActiveFocus()
            }
        }
        Label {
            objectName: "reviewError"
            Layout.fillWidth: true
            visible: controller.reviewError !== ""
            text: controller.reviewError
            color: Material.color(Material.Red)
            font.pixelSize: 12
        }
        Label {
            Layout.fillWidth: true
            text: Tr.tw("why_love_hate", { "w1": controller.appName }, Tr.revision)
            color: Style.secondaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }

        Item { implicitHeight: 20 }

        StarRatingBar {
            objectName: "rateStars"
            rating: controller.rating
            onRated: value => controller.rating = value
        }

        ColumnLayout {
            visible: controller.rating > 0
            Layout.fillWidth: true
            spacing: 0
            Item { implicitHeight: 20 }
            Button {
                objectName: "submitButton"
                highlighted: true
                contentItem: RowLayout {
                    spacing: 8
                    Icon {
                        name: controller.rating >= 4 ? "star_outline" : "send"
                        size: 20
                        color: Style.textOnAccent
                    }
                    Label {
                        objectName: "submitLabel"
                        text: controller.rating >= 4
                              ? "Submit to " + Tr.t("rate_review", Tr.revision) + " " + controller.appName
                              : Tr.t("send_feedback", Tr.revision)
                        color: Style.textOnAccent
                    }
                }
                onClicked: controller.submit()
            }
            Item { implicitHeight: 10 }
            Label {
                Layout.fillWidth: true
                text: controller.rating >= 4 ? Tr.tw("spread_word", { "w1": controller.appName }, Tr.revision)
                                             : Tr.t("write_concern_helper", Tr.revision)
                color: Style.secondaryText
                font.pixelSize: controller.rating >= 4 ? 13 : 14
                wrapMode: Text.Wrap
            }
        }
    }
}
