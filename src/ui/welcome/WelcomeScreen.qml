import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// The first screen of a user who has neither signed in nor skipped: sample designs, the slogan, the way
// to the sign-in panel, the agreement links and the version. Opened with the argument "callback_error"
// (a sign-in link that came back with an error) it opens the panel and says so.
Page {
    id: screen

    objectName: "welcomeScreen"
    readonly property bool callbackError: Navigator.arguments === "callback_error"
    property alias signInDialog: signInDialog

    function openSignIn() {
        signInDialog.open()
    }

    WelcomeScreenController {
        id: welcome
    }

    Component.onCompleted: {
        // Enter starts, so the keyboard alone reaches the sign-in panel. The page stack settles its own
        // focus after this page is made, hence the later call.
        Qt.callLater(() => getStarted.forceActiveFocus())
        if (callbackError) {
            openSignIn()
            welcome.showCallbackError()
        }
    }

    Flickable {
        id: flick
        objectName: "welcomeFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: content
            objectName: "welcomeContent"
            // The carousel gives way first: everything fits the window while the carousel can shrink to
            // its minimum; only below that does the page scroll. Never taller than the window unless it
            // must be, never taller than 850 (1200 on phones).
            readonly property real minimumHeight: column.implicitHeight - carousel.Layout.preferredHeight
                                                  + carousel.Layout.minimumHeight + 48
            width: Math.min(parent.width, 900)
            height: Math.max(Math.min(screen.height, Utils.isMobile() ? 1200 : 850), minimumHeight)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (screen.height - height) / 2)

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 24
                spacing: 12

                WelcomeCarousel {
                    id: carousel
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 240
                    Layout.maximumHeight: 600
                    Layout.preferredHeight: 600
                    slides: welcome.slides
                }

                Shimmer {
                    objectName: "sloganShimmer"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Math.min(350, column.width)
                    Layout.preferredHeight: slogan.implicitHeight
                    duration: 2000
                    pause: 3000
                    GradientTitle {
                        id: slogan
                        objectName: "slogan"
                        width: parent.width
                        maximumWidth: 350
                        text: Tr.t("slogan", Tr.revision)
                        font.pointSize: 30
                        horizontalAlignment: Text.AlignHCenter
                    }
                }

                Label {
                    objectName: "sloganSub"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 350
                    text: Tr.t("slogan_sub", Tr.revision)
                    color: Style.secondaryText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }

                Shimmer {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Math.min(500, column.width)
                    Layout.preferredHeight: getStarted.implicitHeight
                    Layout.topMargin: 8
                    duration: 2000
                    Button {
                        id: getStarted
                        objectName: "getStartedButton"
                        width: parent.width
                        highlighted: true
                        focus: true
                        text: Tr.t("get_started", Tr.revision)
                        font.bold: true
                        onClicked: screen.openSignIn()
                        Keys.onReturnPressed: screen.openSignIn()
                        Keys.onEnterPressed: screen.openSignIn()
                    }
                }

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: Tr.t("proceed_agreement", Tr.revision)
                    color: Style.secondaryText
                    font.pointSize: 11
                }
                // One line where it fits, else the two links under each other (long words in some languages).
                GridLayout {
                    objectName: "agreementLinks"
                    Layout.alignment: Qt.AlignHCenter
                    columns: oneLine ? 3 : 1
                    columnSpacing: 0
                    rowSpacing: 0
                    readonly property bool oneLine: termsButton.implicitWidth + andLabel.implicitWidth
                                                    + privacyButton.implicitWidth <= column.width
                    // Off, saying why, while the configuration has no address for them.
                    ReasonTip {
                        Layout.alignment: Qt.AlignHCenter
                        reason: welcome.termsUrl !== "" ? "" : Tr.t("link_not_configured", Tr.revision)
                        Button {
                            id: termsButton
                            objectName: "termsButton"
                            flat: true
                            enabled: welcome.termsUrl !== ""
                            text: Tr.t("terms_of_use", Tr.revision)
                            onClicked: welcome.openTerms()
                        }
                    }
                    Label {
                        id: andLabel
                        Layout.alignment: Qt.AlignHCenter
                        text: Tr.t("and", Tr.revision)
                        color: Style.secondaryText
                    }
                    ReasonTip {
                        Layout.alignment: Qt.AlignHCenter
                        reason: welcome.privacyUrl !== "" ? "" : Tr.t("link_not_configured", Tr.revision)
                        Button {
                            id: privacyButton
                            objectName: "privacyButton"
                            flat: true
                            enabled: welcome.privacyUrl !== ""
                            text: Tr.t("privacy_policy", Tr.revision)
                            onClicked: welcome.openPrivacy()
                        }
                    }
                }
            }
        }
    }

    VersionText {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
    }

    // The sign-in panel, made when the dialog opens and gone when it closes, so listening for the link
    // lasts exactly as long as the panel.
    Dialog {
        id: signInDialog
        objectName: "signInDialog"
        parent: Overlay.overlay
        modal: true
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: Math.min(400 + leftPadding + rightPadding, parent.width - 32)
        contentItem: Loader {
            id: panelLoader
            active: signInDialog.visible
            focus: true
            sourceComponent: AuthWidget {
                onFinished: signInDialog.close()
            }
        }
    }
}
