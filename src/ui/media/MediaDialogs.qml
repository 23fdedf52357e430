import QtQuick
import QtQuick.Dialogs
import Vellumo

// The native open and save dialogs that import and export ask for (MediaController's requests), shown
// over the window and answered back with the chosen file or a cancellation. The window holds one.
Item {
    id: root
    objectName: "mediaDialogs"

    property int openId: -1
    property int saveId: -1
    property bool openUsed: false

    FileDialog {
        id: openDialog
        objectName: "mediaOpenDialog"
        // The window is known only once this item is in it.
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        onAccepted: {
            const id = root.openId
            root.openId = -1
            if (id >= 0)
                MediaController.answerFileDialog(id, selectedFile)
        }
        onRejected: {
            const id = root.openId
            root.openId = -1
            if (id >= 0)
                MediaController.cancelFileDialog(id)
        }
    }

    // No default suffix: a name without an allowed extension is refused by the export, as the user
    // typed it.
    FileDialog {
        id: saveDialog
        objectName: "mediaSaveDialog"
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: Tr.t("save", Tr.revision)
        onAccepted: {
            const id = root.saveId
            root.saveId = -1
            if (id >= 0)
                MediaController.answerFileDialog(id, selectedFile)
        }
        onRejected: {
            const id = root.saveId
            root.saveId = -1
            if (id >= 0)
                MediaController.cancelFileDialog(id)
        }
    }

    Connections {
        target: MediaController

        function onOpenImageRequested(id, title, nameFilters, folder) {
            // A second request while one is open replaces it; the first ends as cancelled.
            if (root.openId >= 0)
                MediaController.cancelFileDialog(root.openId)
            root.openId = id
            openDialog.title = title
            openDialog.nameFilters = nameFilters
            // The first time in the pictures folder; afterwards where the user last was.
            if (!root.openUsed)
                openDialog.currentFolder = folder
            root.openUsed = true
            openDialog.open()
        }

        function onSaveFileRequested(id, title, suggestedName, nameFilters, folder) {
            if (root.saveId >= 0)
                MediaController.cancelFileDialog(root.saveId)
            root.saveId = id
            saveDialog.title = title
            saveDialog.nameFilters = nameFilters
            saveDialog.currentFolder = folder
            saveDialog.selectedFile = folder + "/" + suggestedName
            saveDialog.open()
        }
    }
}
