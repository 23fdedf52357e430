import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The heading of panels and sheets: the theme's purple (a tint of it that reads on the dark theme's
// grey), size 13, medium weight.
Label {
    topPadding: 5
    bottomPadding: 5
    color: Style.accentText
    font.pixelSize: 13
    font.weight: Font.Medium
    elide: Text.ElideRight
}
