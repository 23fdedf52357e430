import QtQuick
import QtQuick.Controls
import Vellumo

// A bold title painted with the titles' gradient, pink to blue from left to right.
GradientWidget {
    id: root

    property alias text: label.text
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias wrapMode: label.wrapMode
    property real maximumWidth: 100000

    gradient: Gradient {
        GradientStop { position: 0; color: Style.titleGradientStart }
        GradientStop { position: 1; color: Style.titleGradientEnd }
    }
    implicitWidth: Math.min(label.implicitWidth, maximumWidth)
    implicitHeight: label.implicitHeight

    Label {
        id: label
        width: root.width
        font.family: Qt.fontFamilies().indexOf("Raleway") >= 0 ? "Raleway" : App.fontFamily
        font.bold: true
        wrapMode: Text.WordWrap
    }
}
