import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// Stands in for a listed screen whose area has not been built into the application yet.
Page {
    objectName: "unavailableScreen"
    header: ScreenToolBar {
        AppBarLeadingButton {
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Label {
        anchors.centerIn: parent
        text: Navigator.currentRoute + " is not available in this build."
        color: Style.secondaryText
    }
}
