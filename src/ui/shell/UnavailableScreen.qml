import QtQuick
import QtQuick.Controls
import Vellumo

// Stands in for a listed screen whose area has not been built into the application yet.
Page {
    objectName: "unavailableScreen"
    header: ToolBar {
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
