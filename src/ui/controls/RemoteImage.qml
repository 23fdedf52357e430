import QtQuick

// A picture at an address, scaled to cover the given width and height.
Image {
    property alias url: root.source
    id: root

    asynchronous: true
    cache: true
    fillMode: Image.PreserveAspectCrop
    clip: true
}
