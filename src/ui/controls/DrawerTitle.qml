import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The heading of panels and sheets: primary colour, size 13, medium weight.
Label {
    topPadding: 5
    bottomPadding: 5
    color: Material.primaryColor
    font.pixelSize: 13
    font.weight: Font.Medium
    elide: Text.ElideRight
}
