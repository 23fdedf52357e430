import QtQuick
import Vellumo

// The open and save dialogs that import and export ask for (MediaController's requests), shown over the
// window and answered back with the chosen file or a cancellation. The window holds one.
Item {
    id: root
    objectName: "mediaDialogs"

    property int openId: -1
    property int saveId: -1

    FileChooserDialog {
        id: openDialog
        objectName: "mediaOpenDialog"
        saving: false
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
    FileChooserDialog {
        id: saveDialog
        objectName: "mediaSaveDialog"
        saving: true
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
            // Where a dialog of this kind was last used, else the pictures folder.
            openDialog.currentFolder = folder
            openDialog.selectedFile = ""
            openDialog.open()
        }

        function onSaveFileRequested(id, title, suggestedName, nameFilters, folder) {
            if (root.saveId >= 0)
                MediaController.cancelFileDialog(root.saveId)
            root.saveId = id
            saveDialog.title = title
            saveDialog.nameFilters = nameFilters
            saveDialog.currentFolder = folder
            saveDialog.suggestedName = suggestedName
            saveDialog.selectedFile = MediaController.resolveChosenFile(folder, suggestedName, true).url || ""
            saveDialog.open()
        }
    }
}
