import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The screen of a route that is not in the route table.
Page {
    objectName: "unknownScreen"
    header: ScreenToolBar {
        Label {
            objectName: "unknownTitle"
            anchors.centerIn: parent
            text: Tr.t("unknown_route", Tr.revision)
            font.pixelSize: 18
        }
    }
    Label {
        objectName: "unknownBody"
        anchors.centerIn: parent
        text: Tr.t("wrong_route", Tr.revision)
    }
}
