import QtQuick
import QtQuick.Controls
import Vellumo

// Shows what UIUtils is asked for: snack bars, simple, image and panel dialogs, controls sheets. Dialogs are
// made per request and report their closing back, so a caller can wait for it.
Item {
    id: host

    readonly property alias snackBar: snackBar
    property var dialogs: ({})
    property var sheet: null

    function openDialog(id, options) {
        const component = options.kind === "image" ? imageDialog
                        : options.kind === "panel" ? panelDialog : simpleDialog
        const dialog = component.createObject(host, { requestId: id, options: options })
        dialogs[id] = dialog
        dialog.closed.connect(() => {
            UIUtils.finishDialog(id)
            if (!host) // the host is going away, and the dialog with it
                return
            delete host.dialogs[id]
            dialog.destroy()
        })
        dialog.open()
    }

    // Sheets stack: a sheet opened from another one (the colour picker of the brush options) covers it,
    // and closing it brings the one under it back. The covered sheet only steps aside, so the controls in
    // it, and the handlers of whatever they opened, live until it closes itself.
    property var coveredSheets: []

    function openSheet(content, title, action, width) {
        if (host.sheet) {
            host.coveredSheets = host.coveredSheets.concat([host.sheet])
            host.sheet.covered = true
            host.sheet.close()
        }
        const created = controlsSheet.createObject(host, { content: content, title: title, action: action || null,
                                                           maxWidth: width > 0 ? width : 0 })
        host.sheet = created
        created.closed.connect(() => {
            if (!host) // the host is going away, and the sheet with it
                return
            if (created.covered)
                return
            // The sheet made from a covered sheet's control goes first, then the covered ones.
            created.destroy()
            if (host.sheet !== created)
                return
            const below = host.coveredSheets
            if (host.closingAll) {
                host.closingAll = false
                host.coveredSheets = []
                host.sheet = null
                for (const covered of below)
                    covered.destroy()
                return
            }
            host.sheet = below.length > 0 ? below[below.length - 1] : null
            host.coveredSheets = below.slice(0, -1)
            if (host.sheet) {
                host.sheet.covered = false
                host.sheet.open()
            }
        })
        created.open()
    }

    // Closes every sheet, the covered ones too.
    property bool closingAll: false
    function closeSheets() {
        if (host.sheet) {
            host.closingAll = true
            host.sheet.close()
        }
    }

    Connections {
        target: UIUtils
        function onSnackBarRequested(message, title, icon, seconds) { snackBar.show(message, title, icon, seconds) }
        function onDialogRequested(id, options) { host.openDialog(id, options) }
        function onCloseDialogRequested(id) {
            if (host.dialogs[id])
                host.dialogs[id].close()
        }
        function onControlsSheetRequested(content, title, action, width) { host.openSheet(content, title, action, width) }
    }

    // A page opened from a sheet (the font picker from the text options on a narrow window) goes into the
    // page stack, under the overlay: the sheet would cover it, so it steps aside.
    Connections {
        target: Navigator
        function onPageRequested() { host.closeSheets() }
    }

    SnackBar {
        id: snackBar
    }

    Component {
        id: simpleDialog
        SimpleDialog {}
    }

    Component {
        id: imageDialog
        ImageDialog {}
    }

    Component {
        id: panelDialog
        PanelDialog {}
    }

    Component {
        id: controlsSheet
        ControlsSheet {}
    }
}
