import QtQuick
import QtQuick.Controls
import Vellumo

// The formatted version of the application ("v1.0.0+1"); empty while the metadata is not loaded.
Label {
    text: App.versionText
    color: Style.secondaryText
    font.pixelSize: 10
}
