import QtQuick
import Vellumo

// The application logo at the given height, drawn for the dark or the light theme. The vector source is
// rasterised once at 256 pixels and scaled, so the size never feeds back into the picture.
Item {
    implicitHeight: 40
    implicitWidth: height

    Image {
        anchors.fill: parent
        source: AppService.isDark ? "../assets/images/logo.svg" : "../assets/images/logo-light.svg"
        sourceSize: Qt.size(256, 256)
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
