import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The watermark panel: whether the label shows, its text (one line, at most 50 characters, the
// configured text as hint) and the six places above or below the image where it can stand.
Column {
    id: panel

    readonly property var editor: EditorController
    readonly property bool ready: EditorController.isReady

    objectName: "watermarkControls"
    width: parent ? parent.width : implicitWidth
    spacing: 6

    Item {
        width: panel.width
        height: visibilitySwitch.implicitHeight
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("visibility", Tr.revision)
            opacity: panel.ready ? 1 : 0.5
        }
        EnterSwitch {
            id: visibilitySwitch
            objectName: "watermarkSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            checked: panel.editor.watermarkVisible
            enabled: panel.ready
            onToggled: panel.editor.watermarkVisible = checked
        }
    }

    TextField {
        id: textField
        objectName: "watermarkField"
        width: panel.width
        implicitHeight: 30
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8
        rightPadding: 8
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 13
        maximumLength: LayoutController.watermarkMaxLength
        placeholderText: LayoutController.watermarkHint
        enabled: panel.ready
        selectByMouse: true
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: textField.activeFocus ? 2 : 1
            border.color: textField.activeFocus ? textField.Material.accentColor : textField.Material.dividerColor
        }
        // The field's text is the session's; every change is the label's whole text.
        Component.onCompleted: text = panel.editor.session.watermarkTextController
        onTextEdited: {
            const kept = LayoutController.setWatermarkFieldText(text)
            if (kept !== text)
                text = kept
        }
        Connections {
            target: panel.editor.session
            function onWatermarkTextControllerChanged() {
                if (textField.text !== panel.editor.session.watermarkTextController)
                    textField.text = panel.editor.session.watermarkTextController
            }
        }
    }

    MenuSeparator {
        width: panel.width
        padding: 0
    }

    DrawerTitle {
        text: Tr.t("alignment", Tr.revision)
    }

    Flow {
        width: panel.width
        spacing: 5
        Repeater {
            model: LayoutController.watermarkAlignmentItems
            delegate: LayoutChip {
                required property var modelData
                objectName: "watermarkAlign:" + modelData.name
                iconName: modelData.icon
                tooltip: Tr.t(modelData.name.replace(/[A-Z]/g, (c) => "_" + c.toLowerCase()), Tr.revision)
                enabled: panel.ready
                selected: LayoutController.sameAlignment(panel.editor.watermarkAlignment, modelData.alignment)
                onClicked: panel.editor.watermarkAlignment = modelData.alignment
            }
        }
    }
}
