import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The application window: the theme and font of the root, the window title of the main screen, and the
// root of the interface. The narrow/wide switch follows the window's width.
ApplicationWindow {
    id: window

    title: MainScreenController.windowTitle
    minimumWidth: 400
    minimumHeight: 700

    Material.theme: Style.theme
    Material.primary: Style.primary
    Material.accent: Style.themed.Material.accent
    font.family: App.fontFamily

    Binding {
        target: Utils
        property: "windowWidth"
        value: window.width
    }

    AppRoot {
        id: root
        anchors.fill: parent
    }

    // Shown once its first screen exists: shown before, the window would be mapped blank while that
    // screen is made, and its first frame drawn only then.
    Component.onCompleted: {
        App.build()
        Navigator.toNamed(App.initialRoute, Utils.ReplaceAll)
        // With a PIN chosen a start asks for it before anything else.
        AppLock.lockAtStart()
        window.visible = true
    }

    // The native open and save dialogs of import and export.
    MediaDialogs {
        id: mediaDialogs
    }
}
