import QtQuick
import QtQuick.Controls

// The title line of the shell's dialogs. The text sits inside a plain item, so its width (which the
// dialog sets) never changes the implicit width the dialog is sized from.
Item {
    property alias text: titleLabel.text

    implicitHeight: titleLabel.implicitHeight

    Label {
        id: titleLabel
        objectName: "dialogTitle"
        width: parent.width
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 0
        font.pixelSize: 20
        font.weight: Font.Medium
    }
}
