import QtQuick
import Vellumo

// The place of a control panel, named by its QML type ("FilterControls", ...). The panel shows as soon
// as its area provides it; until then the place stays empty.
Loader {
    id: slot

    property string panel

    readonly property bool available: source.toString() !== ""

    objectName: "panel:" + panel
    source: panel !== "" ? Navigator.componentUrl(panel) : ""
}
