import QtQuick
import Vellumo

// The dark band along a picture tile's lower edge that its label sits on: whatever the picture, the
// white label reads over it. Fills the tile; transparent above the label.
Rectangle {
    radius: 10
    gradient: Gradient {
        GradientStop { position: 0.35; color: "transparent" }
        GradientStop { position: 0.62; color: Style.tileLabelScrim }
        GradientStop { position: 1; color: Style.tileLabelScrim }
    }
}
