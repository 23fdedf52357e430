import QtQuick
import QtQuick.Controls
import Vellumo

// The leading button of secondary screens: a close icon on wide windows (where they open as dialogs) and
// a back icon on narrow ones; it closes the current route or dialog.
ToolButton {
    objectName: "appBarLeadingButton"
    contentItem: Icon {
        name: Utils.isSmallScreen ? "arrow_back" : "close"
    }
    onClicked: Navigator.back()
}
