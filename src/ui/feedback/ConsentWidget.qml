import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The consent panel: whether error reports and usage statistics may be sent. The switches show and
// write the settings themselves, so the panel follows every write; "Continue" records the consent and
// closes the dialog around it.
Pane {
    id: root

    objectName: "consentWidget"
    readonly property alias controller: controller
    signal finished()

    padding: 0
    background: null
    implicitWidth: 400

    ConsentWidgetController {
        id: controller
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            GradientTitle {
                objectName: "consentTitle"
                Layout.fillWidth: true
                text: Tr.t("consent", Tr.revision)
                font.pixelSize: Utils.isSmallScreen ? 20 : 32
                font.weight: Font.Bold
            }
            Button {
                objectName: "continueButton"
                flat: true
                contentItem: RowLayout {
                    spacing: 6
                    Icon {
                        name: "check"
                        size: 20
                        color: root.Material.accentColor
                    }
                    Label {
                        text: Tr.t("continue", Tr.revision)
                        color: Style.accentText
                    }
                }
                onClicked: {
                    controller.confirm()
                    root.finished()
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 15
            text: Tr.t("anonymous_report_desc", Tr.revision)
            color: Style.secondaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        ConsentSwitch {
            objectName: "crashReportingSwitch"
            Layout.topMargin: 15
            iconName: "bug_report"
            text: Tr.t("errors_crashes", Tr.revision)
            subtitle: Utils.isSmallScreen ? "" : Tr.t("send_reports", Tr.revision)
            checked: Persistence.crashReporting
            onToggledTo: on => {
                Persistence.crashReporting = on
                checked = Qt.binding(() => Persistence.crashReporting)
            }
        }

        ConsentSwitch {
            objectName: "analyticsSwitch"
            Layout.topMargin: 15
            iconName: "insights"
            text: Tr.t("usage_stats", Tr.revision)
            subtitle: Utils.isSmallScreen ? "" : Tr.t("send_stats", Tr.revision)
            checked: Persistence.analytics
            onToggledTo: on => {
                Persistence.analytics = on
                checked = Qt.binding(() => Persistence.analytics)
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
        }

        Button {
            objectName: "privacyButton"
            flat: true
            font.pixelSize: 12
            text: Tr.t("privacy_policy", Tr.revision)
            onClicked: controller.openPrivacyPolicy()
        }
    }
}
