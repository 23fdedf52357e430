import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vellumo

// A round swatch of the current colour that opens a small picker in the controls sheet: a grid of
// colours and a hex field; every colour chosen there is announced at once (colorPicked). Space or
// Enter opens it like a click. Used by the media panel until the shared colour button is available.
AbstractButton {
    id: button

    property color color: "white"
    property string tooltip
    property real diameter: 30

    signal colorPicked(color color)

    readonly property var swatches: ["#FFFFFF", "#F5F5F5", "#BDBDBD", "#757575", "#424242", "#000000",
                                     "#F44336", "#E91E63", "#9C27B0", "#673AB7", "#3F51B5", "#2196F3",
                                     "#03A9F4", "#00BCD4", "#009688", "#4CAF50", "#8BC34A", "#CDDC39",
                                     "#FFEB3B", "#FFC107", "#FF9800", "#FF5722", "#795548", "#607D8B"]

    implicitWidth: diameter + 8
    implicitHeight: diameter + 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    onClicked: UIUtils.showControlsSheet(pickerSheet, Tr.t("color_picker", Tr.revision), null, 400)

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: button.diameter
            height: button.diameter
            radius: width / 2
            color: button.color
            border.width: button.visualFocus ? 2 : 0
            border.color: button.Material.accentColor
            layer.enabled: true
            layer.effect: DropShadow {
                radius: 3
                samples: 7
                color: Style.dark ? "#80FFFFFF" : "#80000000"
            }
        }
    }

    background: null

    ToolTip.text: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.delay: 500

    Component {
        id: pickerSheet
        ColumnLayout {
            spacing: 10
            GridLayout {
                columns: 6
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: button.swatches
                    delegate: AbstractButton {
                        required property string modelData
                        implicitWidth: 40
                        implicitHeight: 40
                        focusPolicy: Qt.StrongFocus
                        Keys.onReturnPressed: clicked()
                        onClicked: button.colorPicked(modelData)
                        contentItem: Rectangle {
                            radius: 20
                            color: parent.modelData
                            border.width: parent.visualFocus || Qt.colorEqual(button.color, parent.modelData) ? 2 : 1
                            border.color: parent.visualFocus || Qt.colorEqual(button.color, parent.modelData)
                                          ? button.Material.accentColor : button.Material.dividerColor
                        }
                    }
                }
            }
            TextField {
                Layout.fillWidth: true
                placeholderText: "#RRGGBB"
                text: button.color.toString().toUpperCase()
                onAccepted: {
                    const c = Qt.color(text)
                    if (c.valid !== false && /^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/.test(text.trim()))
                        button.colorPicked(c)
                }
            }
        }
    }
}
