import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Vellumo

// The window's own dialog for opening and saving a file, in place of Qt's non-native one (whose name
// field takes no typed path, whose Save waits for an edit in an empty folder and which opens without
// the keyboard in its name field). The name field has the focus and Enter accepts; it takes a name, a
// path relative to the folder shown, an absolute path or one starting with "~", and a folder named
// there is opened instead. Anything that cannot be opened or saved is said under the field. Saving
// over an existing file asks for a second Save. selectedFile holds the file when accepted fires.
Dialog {
    id: dialog

    property bool saving: false
    property url currentFolder
    // "Name (*.a *.b)": the name is shown, the patterns are matched in any case.
    property var nameFilters: []
    property url selectedFile
    // The name a save dialog starts with.
    property string suggestedName: ""
    property string errorText: ""
    // The file the next accept replaces (the user was told it exists).
    property string replacing: ""
    readonly property alias fileNameField: nameField
    readonly property alias fileList: list

    function filterName(filter) {
        const at = filter.indexOf(" (")
        return at > 0 ? filter.substring(0, at) : filter
    }
    function filterGlobs(filter) {
        const found = /\(([^)]*)\)/.exec(filter || "")
        return found ? found[1].split(" ").filter(glob => glob !== "") : ["*"]
    }
    function enterFolder(folder) {
        currentFolder = folder
        errorText = ""
        replacing = ""
        list.currentIndex = -1
    }
    // A name typed or chosen: opened, saved, or the reason why not.
    function tryAccept() {
        const result = MediaController.resolveChosenFile(currentFolder, nameField.text, saving)
        if (result.folder !== undefined) {
            enterFolder(result.folder)
            nameField.text = saving ? suggestedName : ""
            nameField.forceActiveFocus()
            return
        }
        if (result.error !== undefined) {
            errorText = result.error
            nameField.forceActiveFocus()
            return
        }
        if (saving && result.exists && replacing !== result.path) {
            replacing = result.path
            errorText = ""
            return
        }
        selectedFile = result.url
        accept()
    }
    function activate(index) {
        if (index < 0 || index >= folderModel.count)
            return
        if (folderModel.get(index, "fileIsDir")) {
            enterFolder(folderModel.get(index, "fileUrl"))
            if (!saving)
                nameField.text = ""
        } else {
            nameField.text = folderModel.get(index, "fileName")
            tryAccept()
        }
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Math.min(720, parent.width - 24)
    height: Math.min(600, parent.height - 24)
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle {
        color: Style.scrim
    }

    onAboutToShow: {
        errorText = ""
        replacing = ""
        list.currentIndex = -1
        nameField.text = saving ? suggestedName : ""
    }
    onOpened: {
        nameField.forceActiveFocus()
        // The name is what is typed over first; the extension stays.
        const dot = nameField.text.lastIndexOf(".")
        nameField.select(0, dot > 0 ? dot : nameField.text.length)
    }

    header: ColumnLayout {
        spacing: 4
        Label {
            objectName: "fileDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            text: dialog.title
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 20
            ToolButton {
                objectName: "parentFolderButton"
                focusPolicy: Qt.StrongFocus
                contentItem: Icon {
                    name: "arrow_upward"
                    size: 20
                }
                Accessible.name: Tr.t("dialog_parent_folder", Tr.revision)
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 500
                onClicked: dialog.enterFolder(MediaController.parentFolder(dialog.currentFolder))
            }
            Label {
                objectName: "folderPath"
                Layout.fillWidth: true
                text: MediaController.localPath(dialog.currentFolder)
                elide: Text.ElideLeft
                color: Style.secondaryText
            }
        }
    }

    contentItem: Item {
        ListView {
            id: list
            objectName: "fileList"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            clip: true
            currentIndex: -1
            keyNavigationEnabled: true
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            model: FolderListModel {
                id: folderModel
                folder: dialog.currentFolder
                nameFilters: dialog.filterGlobs(dialog.nameFilters[filterBox.currentIndex])
                caseSensitive: false
                showDirsFirst: true
                showDotAndDotDot: false
                showHidden: false
                sortCaseSensitive: false
            }
            delegate: ItemDelegate {
                required property int index
                required property string fileName
                required property bool fileIsDir
                objectName: "file:" + fileName
                width: ListView.view.width
                height: 40
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        name: fileIsDir ? "folder" : "description"
                        size: 20
                        color: Style.secondaryText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: fileName
                        elide: Text.ElideMiddle
                    }
                }
                onClicked: {
                    list.currentIndex = index
                    if (!fileIsDir)
                        nameField.text = fileName
                }
                onDoubleClicked: dialog.activate(index)
            }
            Keys.onReturnPressed: dialog.activate(currentIndex)
            Keys.onEnterPressed: dialog.activate(currentIndex)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Backspace) {
                    dialog.enterFolder(MediaController.parentFolder(dialog.currentFolder))
                    event.accepted = true
                }
            }
            onCurrentIndexChanged: {
                if (activeFocus && currentIndex >= 0 && !folderModel.get(currentIndex, "fileIsDir"))
                    nameField.text = folderModel.get(currentIndex, "fileName")
            }
        }
        Label {
            objectName: "folderEmpty"
            anchors.centerIn: parent
            visible: folderModel.status === FolderListModel.Ready && folderModel.count === 0
            text: Tr.t("folder_empty", Tr.revision)
            color: Style.secondaryText
        }
    }

    footer: ColumnLayout {
        spacing: 6
        GridLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            columns: Utils.isSmallScreen ? 1 : 2
            columnSpacing: 12
            rowSpacing: 4
            TextField {
                id: nameField
                objectName: "fileNameField"
                Layout.fillWidth: true
                placeholderText: Tr.t("dialog_file_name", Tr.revision)
                selectByMouse: true
                Accessible.name: placeholderText
                onTextEdited: {
                    dialog.errorText = ""
                    dialog.replacing = ""
                }
                onAccepted: dialog.tryAccept()
            }
            ComboBox {
                id: filterBox
                objectName: "fileFilter"
                Layout.fillWidth: Utils.isSmallScreen
                Layout.preferredWidth: Utils.isSmallScreen ? -1 : 220
                model: dialog.nameFilters.map(filter => dialog.filterName(filter))
                Accessible.name: currentText
            }
        }
        Label {
            objectName: "fileDialogMessage"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            visible: text !== ""
            text: dialog.errorText !== "" ? dialog.errorText
                  : dialog.replacing !== ""
                    ? Tr.tw("file_exists_replace",
                            {"name": dialog.replacing.substring(dialog.replacing.lastIndexOf("/") + 1)}, Tr.revision)
                  : ""
            color: dialog.errorText !== "" ? Style.error : Style.secondaryText
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "fileDialogCancel"
                text: Tr.t("cancel", Tr.revision)
                flat: true
                onClicked: dialog.reject()
            }
            Button {
                objectName: "fileDialogAccept"
                text: dialog.replacing !== "" ? Tr.t("dialog_replace", Tr.revision)
                      : dialog.saving ? Tr.t("save", Tr.revision) : Tr.t("dialog_open", Tr.revision)
                flat: true
                highlighted: true
                enabled: nameField.text.trim() !== ""
                onClicked: dialog.tryAccept()
            }
        }
    }
}
