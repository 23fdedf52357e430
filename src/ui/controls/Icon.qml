import QtQuick
import QtQuick.Controls.Material
import Vellumo

// A Material Design icon from the bundled icon font, named by its ligature ("menu", "close", ...).
Text {
    id: root

    property string name
    property real size: 24

    text: name
    font.family: App.iconFontFamily
    font.pixelSize: size
    color: Material.foreground
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
