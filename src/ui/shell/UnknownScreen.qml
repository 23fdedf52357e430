import QtQuick
import QtQuick.Controls

// The screen of a route that is not in the route table.
Page {
    objectName: "unknownScreen"
    header: ToolBar {
        Label {
            objectName: "unknownTitle"
            anchors.centerIn: parent
            text: "Unknown Route"
            font.pixelSize: 18
        }
    }
    Label {
        objectName: "unknownBody"
        anchors.centerIn: parent
        text: "You're in the wrong route."
    }
}
