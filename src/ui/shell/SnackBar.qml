import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// A transient message: the title (bold, 16) over the message (14) beside an icon, shown for the given
// seconds at the top of wide windows and at the bottom of narrow ones. A new message replaces the one
// on screen.
Popup {
    id: bar

    property string title
    property string message
    property string iconName: "info"
    readonly property bool atTop: !Utils.isSmallScreen

    function show(message, title, icon, seconds) {
        bar.message = message
        bar.title = title
        bar.iconName = icon
        timer.interval = seconds * 1000
        timer.restart()
        open()
    }

    objectName: "snackBar"
    parent: Overlay.overlay
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 14
    width: atTop ? Math.min(480, parent.width - 32) : parent.width - 24
    x: (parent.width - width) / 2
    y: atTop ? 16 : parent.height - height - 12
    Material.theme: Material.Dark

    background: Rectangle {
        radius: 8
        color: Style.snackBar
    }

    contentItem: Row {
        spacing: 14
        Icon {
            name: bar.iconName === "copy" ? "content_copy" : bar.iconName === "error" ? "error_outline"
                  : bar.iconName === "check" ? "check_circle" : "info"
            color: Style.snackBarTitle
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: bar.availableWidth - 38
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                objectName: "snackTitle"
                visible: text !== ""
                width: parent.width
                text: bar.title
                color: Style.snackBarTitle
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "snackMessage"
                width: parent.width
                text: bar.message
                color: Style.snackBarMessage
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
    }

    Timer {
        id: timer
        onTriggered: bar.close()
    }
}
