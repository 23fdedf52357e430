import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// Every preference in one scrolling list of collapsible sections: theme, account, export quality,
// keyboard shortcuts, language and other settings with the diagnostics. Each choice is written at once.
Page {
    id: screen

    objectName: "settingsScreen"
    property alias controller: controller
    property alias signInDialog: signInDialog
    property alias signOutDialog: signOutDialog
    property alias deleteDialog: deleteDialog
    property alias diagnosticsDialog: diagnosticsDialog
    property alias diagnosticRows: diagnosticRows
    property alias pinDialog: pinDialog

    SettingsScreenController {
        id: controller
        onThemeSettled: {
            if (controller.finishThemeChange(Style.dark, Utils.windowWidth))
                Navigator.back()
        }
    }

    header: ScreenToolBar {
        RowLayout {
            anchors.fill: parent
            AppBarLeadingButton {}
            Label {
                Layout.fillWidth: true
                text: Tr.t("settings", Tr.revision)
                font.pixelSize: 20
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "needHelpButton"
                text: Tr.t("need_help", Tr.revision)
                // As a dialog in front on wide windows (it replaces this one), as a page on narrow ones.
                onClicked: Utils.adaptiveRouteOpen("/feedback")
            }
        }
    }

    Flickable {
        id: flick
        objectName: "settingsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: list.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: list
            x: 15
            y: 20
            width: flick.width - 30
            spacing: 4

            SettingsSection {
                objectName: "themeSection"
                icon: "palette"
                title: Tr.t("app_theme", Tr.revision)
                subtitle: Tr.t(controller.themeName, Tr.revision)
                Repeater {
                    model: ["system", "dark", "light"]
                    SettingsRow {
                        required property string modelData
                        objectName: "theme_" + modelData
                        title: Tr.t(modelData, Tr.revision)
                        chosen: controller.themeName === modelData
                        onClicked: controller.changeTheme(modelData)
                    }
                }
            }

            SettingsSection {
                objectName: "accountSection"
                icon: "account_circle"
                title: Tr.t("account", Tr.revision)
                subtitle: SupabaseAuthService.authenticated ? SupabaseAuthService.userEmail
                                                            : Tr.t("account_desc", Tr.revision)
                // Without a sign-in back end the row is off and says why.
                ReasonTip {
                    Layout.fillWidth: true
                    visible: !SupabaseAuthService.authenticated
                    reason: SupabaseAuthService.configured ? "" : Tr.t("signin_not_configured", Tr.revision)
                    SettingsRow {
                        objectName: "signInRow"
                        enabled: SupabaseAuthService.configured
                        title: Tr.t("sign_in", Tr.revision)
                        subtitle: parent.reason
                        arrow: enabled
                        onClicked: signInDialog.open()
                    }
                }
                SettingsRow {
                    objectName: "signOutRow"
                    visible: SupabaseAuthService.authenticated
                    title: Tr.t("sign_out", Tr.revision)
                    onClicked: signOutDialog.open()
                }
                SettingsRow {
                    objectName: "deleteAccountRow"
                    visible: SupabaseAuthService.authenticated && controller.canDeleteAccount
                    title: Tr.t("delete_account", Tr.revision)
                    onClicked: deleteDialog.open()
                }
            }

            SettingsSection {
                objectName: "exportSection"
                icon: "high_quality"
                title: Tr.t("export_settings", Tr.revision)
                subtitle: Tr.t("export_settings_desc", Tr.revision)
                Flow {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 10
                    Repeater {
                        model: controller.qualities
                        Button {
                            required property var modelData
                            objectName: "quality_" + modelData.key
                            text: Tr.t(modelData.key, Tr.revision)
                            // Selected is the stored value, not the button's own state.
                            highlighted: Persistence.pixelRatio === modelData.value
                            flat: !highlighted
                            Accessible.checkable: true
                            Accessible.checked: highlighted
                            onClicked: controller.chooseQuality(modelData.value)
                        }
                    }
                }
            }

            SettingsSection {
                objectName: "shortcutsSection"
                visible: controller.showsDesktopRows
                icon: "keyboard"
                title: Tr.t("keyboard_shortcuts", Tr.revision)
                subtitle: Tr.t("keyboard_shortcuts_desc", Tr.revision)
                Label {
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    text: Tr.t("remapping_soon", Tr.revision)
                    background: Rectangle {
                        radius: height / 2
                        color: "transparent"
                        border.color: Style.secondaryText
                    }
                }
                MenuSeparator {
                    Layout.fillWidth: true
                }
                Repeater {
                    model: controller.shortcuts
                    SettingsRow {
                        required property var modelData
                        objectName: "shortcutRow"
                        leading: modelData.keys
                        title: modelData.title
                        subtitle: modelData.subtitle
                        // For reading only: the bindings are the hotkeys themselves.
                        hoverEnabled: false
                        down: false
                    }
                }
            }

            CaptureSettingsSection { visible: controller.showsDesktopRows }

            SettingsSection {
                objectName: "languageSection"
                icon: "translate"
                title: Tr.t("language", Tr.revision)
                // The language in its own words ("Deutsch"), as the rows below name each.
                subtitle: Tr.t("language_native", Tr.revision)
                Repeater {
                    model: Tr.languages
                    SettingsRow {
                        required property int index
                        required property string nativeName
                        required property string englishName
                        required property bool selected
                        objectName: "languageRow"
                        title: nativeName
                        subtitle: englishName
                        chosen: selected
                        onClicked: Tr.languages.choose(index)
                    }
                }
            }

            SettingsSection {
                objectName: "lockSection"
                icon: "lock"
                title: Tr.t("app_lock", Tr.revision)
                subtitle: Tr.t("app_lock_desc", Tr.revision)
                SettingsSwitch {
                    objectName: "lockSwitch"
                    text: Tr.t("lock_switch", Tr.revision)
                    subtitle: Tr.tw("lock_switch_desc", {"seconds": Persistence.timeLockDuration}, Tr.revision)
                    checked: AppLock.enabled
                    onToggledTo: (on) => {
                        pinDialog.turningOff = !on
                        pinDialog.open()
                        checked = Qt.binding(() => AppLock.enabled)
                    }
                }
                Label {
                    Layout.topMargin: 8
                    leftPadding: 16
                    text: Tr.t("lock_after", Tr.revision)
                    font.pixelSize: 15
                }
                Flow {
                    objectName: "lockDurations"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 8
                    spacing: 10
                    Repeater {
                        model: screen.controller.lockDurations(Persistence.timeLockDuration)
                        Button {
                            required property var modelData
                            objectName: "lockDuration_" + modelData.seconds
                            text: Tr.tw(modelData.key, {"n": modelData.n}, Tr.revision)
                            // Units read as written ("30 s", not "30 S").
                            font.capitalization: Font.MixedCase
                            highlighted: Persistence.timeLockDuration === modelData.seconds
                            flat: !highlighted
                            Accessible.checkable: true
                            Accessible.checked: highlighted
                            onClicked: screen.controller.chooseLockDuration(modelData.seconds)
                        }
                    }
                }
                SettingsRow {
                    objectName: "changePinRow"
                    visible: AppLock.enabled
                    title: Tr.t("change_pin", Tr.revision)
                    arrow: true
                    onClicked: {
                        pinDialog.turningOff = false
                        pinDialog.open()
                    }
                }
            }

            SettingsSection {
                objectName: "otherSection"
                icon: "tune"
                title: Tr.t("other_settings", Tr.revision)
                subtitle: Tr.t("other_settings_desc", Tr.revision)
                SettingsSwitch {
                    objectName: "launchSwitch"
                    visible: controller.showsDesktopRows
                    text: Tr.t("launch_startup", Tr.revision)
                    subtitle: Tr.t("launch_startup_desc", Tr.revision)
                    checked: controller.launchAtStartup
                    onToggledTo: (on) => {
                        controller.setLaunchAtStartup(on)
                        checked = Qt.binding(() => controller.launchAtStartup)
                    }
                }
                SettingsSwitch {
                    objectName: "minimizeSwitch"
                    visible: controller.showsDesktopRows
                    text: Tr.t(controller.minimizeTitleKey, Tr.revision)
                    // Without a tray on the desktop the option is unavailable (it can still be turned off).
                    enabled: MainScreenController.trayAvailable || Persistence.minimizeToTray
                    subtitle: MainScreenController.trayAvailable ? Tr.t("minimize_desc", Tr.revision)
                                                                 : Tr.t("no_tray", Tr.revision)
                    checked: Persistence.minimizeToTray
                    onToggledTo: (on) => {
                        Persistence.minimizeToTray = on
                        checked = Qt.binding(() => Persistence.minimizeToTray)
                    }
                }
                SettingsSwitch {
                    objectName: "crashSwitch"
                    text: Tr.t("errors_crashes", Tr.revision)
                    subtitle: Tr.t("send_reports", Tr.revision)
                    checked: Persistence.crashReporting
                    onToggledTo: (on) => {
                        Persistence.crashReporting = on
                        checked = Qt.binding(() => Persistence.crashReporting)
                    }
                }
                SettingsSwitch {
                    objectName: "analyticsSwitch"
                    text: Tr.t("usage_stats", Tr.revision)
                    subtitle: Tr.t("send_stats", Tr.revision)
                    checked: Persistence.analytics
                    onToggledTo: (on) => {
                        Persistence.analytics = on
                        checked = Qt.binding(() => Persistence.analytics)
                    }
                }
                SettingsRow {
                    objectName: "diagnosticsRow"
                    title: Tr.t("show_diagnostics", Tr.revision)
                    arrow: true
                    onClicked: diagnosticsDialog.open()
                }
            }
        }
    }

    Dialog {
        id: signInDialog
        objectName: "settingsSignInDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: Math.min(400 + leftPadding + rightPadding, parent.width - 32)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        contentItem: Loader {
            active: signInDialog.visible
            focus: true
            sourceComponent: AuthWidget {
                onFinished: signInDialog.close()
            }
        }
    }

    Dialog {
        id: signOutDialog
        objectName: "signOutDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        // From the window, as the implicit width the popup takes: left to the style, the implicit width
        // comes from the wrapped text, which is laid out at the dialog's width.
        implicitWidth: Utils.windowWidth >= 800 ? 450 : parent.width - 32
        title: Tr.t("sign_out", Tr.revision)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        Label {
            width: parent.width
            text: Tr.t("sign_out_warning", Tr.revision)
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "signOutCancel"
                text: Tr.t("cancel", Tr.revision)
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "signOutConfirm"
                text: Tr.t("sign_out", Tr.revision)
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: SupabaseAuthService.signOut()
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteAccountDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: Math.min(450, parent.width - 32)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        ColumnLayout {
            width: parent.width
            spacing: 12
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: "warning"
                size: 64
                color: Style.error
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("warning", Tr.revision)
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("delete_account_warning", Tr.revision)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                Layout.fillWidth: true
                text: Tr.t("cannot_undo", Tr.revision)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
        footer: DialogButtonBox {
            Button {
                text: Tr.t("cancel", Tr.revision)
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "deleteConfirm"
                text: Tr.t("delete_account", Tr.revision)
                flat: true
                Material.foreground: Style.error
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: controller.deleteAccount()
    }

    Dialog {
        id: diagnosticsDialog
        objectName: "diagnosticsDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        title: Tr.t("diagnostics_info", Tr.revision)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        property var rows: []
        onAboutToShow: rows = controller.diagnostics()
        width: Math.min(400 + leftPadding + rightPadding, parent.width - 32)
        contentItem: ScrollView {
            implicitHeight: Math.min(600, rowsColumn.implicitHeight)
            clip: true
            ColumnLayout {
                id: rowsColumn
                width: diagnosticsDialog.availableWidth
                spacing: 0
                Repeater {
                    id: diagnosticRows
                    model: diagnosticsDialog.rows
                    ItemDelegate {
                        required property var modelData
                        objectName: "diagnostic_" + modelData.label
                        Layout.fillWidth: true
                        padding: 6
                        focusPolicy: Qt.StrongFocus
                        contentItem: ColumnLayout {
                            spacing: 0
                            Label {
                                text: Tr.t(modelData.key, Tr.revision)
                                font.pixelSize: 15
                            }
                            Label {
                                Layout.fillWidth: true
                                text: modelData.value
                                color: Style.secondaryText
                                font.pixelSize: 13
                                elide: Text.ElideMiddle
                            }
                        }
                        onClicked: controller.copyDiagnostic(modelData.label)
                    }
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "diagnosticsOkay"
                text: Tr.t("okay", Tr.revision)
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }

    Dialog {
        id: pinDialog
        objectName: "pinDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: Math.min(360, parent.width - 32)
        title: Tr.t(turningOff ? "enter_pin" : "choose_pin", Tr.revision)
        Overlay.modal: Rectangle {
            color: Style.scrim
        }
        property string errorKey: ""
        // Turning the lock off asks only for the current PIN; choosing one while the lock is on asks for
        // the current one first.
        property bool turningOff: false
        readonly property bool asksCurrent: AppLock.enabled
        onAboutToShow: {
            currentPin.clear()
            newPin.clear()
            repeatPin.clear()
            errorKey = ""
            if (asksCurrent)
                currentPin.forceActiveFocus()
            else
                newPin.forceActiveFocus()
        }
        function save() {
            errorKey = turningOff ? AppLock.turnOff(currentPin.text)
                                  : AppLock.choosePin(newPin.text, repeatPin.text, currentPin.text)
            if (errorKey === "")
                close()
        }
        ColumnLayout {
            width: parent.width
            spacing: 8
            TextField {
                id: currentPin
                objectName: "currentPinField"
                visible: pinDialog.asksCurrent
                Layout.fillWidth: true
                placeholderText: Tr.t("current_pin", Tr.revision)
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{0,12}/
                }
                Accessible.name: placeholderText
                onAccepted: pinDialog.turningOff ? pinDialog.save() : newPin.forceActiveFocus()
            }
            TextField {
                id: newPin
                objectName: "newPinField"
                visible: !pinDialog.turningOff
                Layout.fillWidth: true
                placeholderText: Tr.t("choose_pin", Tr.revision)
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{0,12}/
                }
                Accessible.name: placeholderText
                onAccepted: repeatPin.forceActiveFocus()
            }
            TextField {
                id: repeatPin
                objectName: "repeatPinField"
                visible: !pinDialog.turningOff
                Layout.fillWidth: true
                placeholderText: Tr.t("repeat_pin", Tr.revision)
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                validator: RegularExpressionValidator {
                    regularExpression: /[0-9]{0,12}/
                }
                Accessible.name: placeholderText
                onAccepted: pinDialog.save()
            }
            Label {
                objectName: "pinError"
                Layout.fillWidth: true
                visible: pinDialog.errorKey !== ""
                text: pinDialog.errorKey === "" ? "" : Tr.t(pinDialog.errorKey, Tr.revision)
                color: Style.error
                wrapMode: Text.Wrap
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "pinCancel"
                text: Tr.t("cancel", Tr.revision)
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "pinSave"
                text: Tr.t("save", Tr.revision)
                flat: true
                // Saving checks the PINs first, so the dialog stays open with the reason when they are wrong.
                onClicked: pinDialog.save()
            }
        }
    }
}
