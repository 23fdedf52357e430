import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo

// Stands in for the welcome screen until sign-in is part of the application: it says so and lets the
// user go on to the editor without signing in (which stores "skip-auth", as skipping does).
Page {
    objectName: "welcomePlaceholder"
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16
        LogoWidget {
            Layout.alignment: Qt.AlignHCenter
            height: 72
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: Tr.t("sign_in_unavailable", Tr.revision)
        }
        Button {
            objectName: "skipButton"
            Layout.alignment: Qt.AlignHCenter
            text: Tr.t("continue", Tr.revision)
            highlighted: true
            onClicked: App.skipSignIn()
        }
    }
}
