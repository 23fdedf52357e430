import QtQuick
import QtQuick.Controls
import Vellumo

// The device frame panel: one horizontally scrolling row of the five group drop-downs, the "None"
// chip, and the shown device's orientation and fit. Everything is disabled until an image and a background exist. On narrow windows the drop-downs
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

        // The shown phone or tablet's way of standing (by the picture until turned here) and whether the
        // picture fills its screen or shows whole.
        LayoutChip {
            objectName: "orientationChip"
            iconName: "screen_rotation"
            label: DeviceFrameController.landscape ? Tr.t("device_landscape", Tr.revision)
                                                   : Tr.t("device_portrait", Tr.revision)
            tooltip: Tr.t("device_turn", Tr.revision)
            enabled: panel.ready && DeviceFrameController.turnable
            onClicked: DeviceFrameController.toggleOrientation()
        }

        LayoutChip {
            objectName: "fitChip"
            iconName: "aspect_ratio"
            label: Tr.t("device_fit", Tr.revision)
            tooltip: Tr.t("device_fit_tip", Tr.revision)
            selected: DeviceFrameController.fitted
            enabled: panel.ready && panel.editor.deviceFrameEnabled
            onClicked: DeviceFrameController.toggleFit()
        }
    }
}
