import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// Deleting a preset from its row's menu asks first; only the confirmation removes the file.
Item {
    id: root
    width: 420
    height: 800

    Component {
        id: controlsComponent
        PresetControls { width: 300 }
    }

    TestCase {
        name: "PresetDelete"
        when: windowShown

        function init() {
            TestSupport.resetState()
            TestSupport.setImported()
            for (const name of PresetsController.names)
                PresetsController.remove(name)
        }

        function cleanup() {
            for (const name of PresetsController.names)
                PresetsController.remove(name)
        }

        function menuItem(menu, text) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item.text === text)
                    return item
            }
            return null
        }

        function chooseDelete(controls, name) {
            const button = findChild(controls, "presetMenu:" + name)
            verify(button, name)
            mouseClick(button)
            let menu = null
            tryVerify(() => {
                for (let i = 0; i < button.data.length; ++i) {
                    if (button.data[i] instanceof Menu)
                        menu = button.data[i]
                }
                return menu !== null && menu.opened
            })
            const item = menuItem(menu, "Delete")
            verify(item)
            mouseClick(item)
            const dialog = findChild(controls, "deletePresetDialog")
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_deleteAsksFirst() {
            verify(PresetsController.saveCurrent("Doomed"))
            verify(PresetsController.saveCurrent("Kept"))
            const controls = createTemporaryObject(controlsComponent, root)
            tryVerify(() => findChild(controls, "presetMenu:Doomed") !== null)

            let dialog = chooseDelete(controls, "Doomed")
            compare(findChild(dialog.contentItem, "deletePresetText").text,
                    "“Doomed” will be deleted. This cannot be undone.")
            verify(PresetsController.names.indexOf("Doomed") >= 0)
            mouseClick(findChild(dialog.footer, "deletePresetCancel"))
            tryCompare(dialog, "visible", false)
            compare(PresetsController.names, ["Doomed", "Kept"])

            // Escape gives up as well.
            dialog = chooseDelete(controls, "Doomed")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(PresetsController.names, ["Doomed", "Kept"])

            dialog = chooseDelete(controls, "Doomed")
            mouseClick(findChild(dialog.footer, "deletePresetConfirm"))
            tryCompare(dialog, "visible", false)
            compare(PresetsController.names, ["Kept"])
        }
    }
}
