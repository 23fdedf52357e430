import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The bar along the top of a secondary screen (settings, about, feedback, fonts, ...): the primary colour
// in the light theme, the toolbar grey in the dark one, its texts and icons white on both. Left to the
// style, a screen shown as a dialog over the editor took the light theme's near-black text on the purple.
ToolBar {
    Material.foreground: Style.toolBarText
}
