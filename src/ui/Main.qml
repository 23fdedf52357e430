import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

ApplicationWindow {
    id: window

    title: "Vellumo"
    minimumWidth: 400
    minimumHeight: 700
    visible: true

    Material.theme: AppService.isDark ? Material.Dark : Material.Light
    Material.accent: Material.Purple

    Rectangle {
        id: editorArea
        objectName: "editorArea"
        anchors.fill: parent
        color: window.Material.background
    }

    // The native open and save dialogs of import and export.
    MediaDialogs {
        id: mediaDialogs
    }
}
