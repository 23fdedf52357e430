import QtQuick
import QtQuick.Controls
import Vellumo

// The device frame panel: one horizontally scrolling row of the five group drop-downs and the "None"
// chip. Everything is disabled until an image and a background exist. On narrow windows the drop-downs
// slide in from the right as they appear.
Flickable {
    id: panel

    readonly property var editor: EditorController
    readonly property bool ready: EditorController.isReady

    objectName: "deviceFrameControls"
    width: parent ? parent.width : implicitWidth
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    height: implicitHeight
    contentWidth: row.implicitWidth
    contentHeight: row.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    StripScroll {
        flickable: panel
        fadeColor: Style.panelCard
    }

    Row {
        id: row
        spacing: 10

        Repeater {
            model: DeviceFrameController.groups
            delegate: ListItemAnimation {
                id: cell
                required property var modelData
                animate: Utils.isSmallScreen
                startOffset: Qt.point(50, 0)
                width: dropdown.implicitWidth
                height: dropdown.implicitHeight
                DeviceDropdown {
                    id: dropdown
                    group: cell.modelData
                    enabled: panel.ready
                }
            }
        }

        LayoutChip {
            objectName: "noneChip"
            label: Tr.t("none", Tr.revision)
            selected: !panel.editor.deviceFrameEnabled
            enabled: panel.ready
            onClicked: DeviceFrameController.toggleNone()
        }
    }
}
