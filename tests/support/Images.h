#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Pictures for tests: flat images and their encoded bytes, as a file or the clipboard would hold them.
namespace testsupport {

// An image of one colour. ARGB32 unless the test needs another format (the renderer's premultiplied
// one, say).
QImage solidImage(QSize size, QColor color, QImage::Format format = QImage::Format_ARGB32);

// The image encoded in the given format (PNG unless told), at the writer's default quality unless told;
// empty if Qt cannot write that format.
QByteArray encode(const QImage &image, const char *format = "PNG", int quality = -1);

// The PNG bytes of a flat image.
QByteArray pngBytes(QSize size, QColor color = Qt::blue);

// Whether the bytes start with the PNG signature.
bool isPng(const QByteArray &bytes);

} // namespace testsupport
