import QtQuick
import QtQuick.Controls
import Vellumo

// A dialog around one of the window's panels (UIUtils.showPanelDialog): the panel named in the options,
// at the width asked for, with insets of 40 across and 24 down. A panel that signals finished closes it.
Dialog {
    id: dialog

    property int requestId
    property var options: ({})

    objectName: "panelDialog"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: options.dismissible === false ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    Overlay.modal: Rectangle {
        color: Style.scrim
    }
    x: (parent.width - width) / 2
    y: Math.max(0, (parent.height - height) / 2)
    leftPadding: 40
    rightPadding: 40
    topPadding: 24
    bottomPadding: 24
    width: Math.min((options.width || 400) + leftPadding + rightPadding, parent.width - 32)
    height: Math.min(implicitHeight, parent.height - 32)

    contentItem: ScrollView {
        clip: true
        contentWidth: availableWidth
        Loader {
            id: loader
            objectName: "panelLoader"
            width: dialog.availableWidth
            focus: true
            source: Navigator.componentUrl(dialog.options.panel || "")
            onLoaded: if (item.finished) item.finished.connect(dialog.close)
        }
    }
}
