import QtQuick
import QtQuick.Controls
import Vellumo

// "Color:" and the colour button of an annotation setting; every picked colour is reported at once.
Row {
    id: row

    property color color
    signal picked(color color)

    spacing: 10

    Label {
        text: Tr.t("color", Tr.revision) + ":"
        anchors.verticalCenter: parent.verticalCenter
    }
    ColorButton {
        objectName: "colorButton"
        color: row.color
        tooltip: Tr.t("color", Tr.revision)
        title: Tr.t("color_picker", Tr.revision)
        onColorPicked: (c) => row.picked(c)
    }
}
