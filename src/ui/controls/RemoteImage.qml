import QtQuick

// A picture at an address, scaled to cover the given width and height. Network pictures come through
// the shared loader and its disk cache; other addresses (files, resources) load directly.
Image {
    id: root

    property string url

    source: url === "" ? "" : /^https?:\/\//.test(url) ? "image://remote/" + encodeURIComponent(url) : url
    sourceSize: Qt.size(width, height)
    asynchronous: true
    fillMode: Image.PreserveAspectCrop
    clip: true
}
