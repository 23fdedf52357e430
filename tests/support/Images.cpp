/*
 * Builds flat test images and encodes them in memory through a QBuffer, with no file on disk.
 */
#include "Images.h"

#include <QBuffer>

namespace testsupport {

QImage solidImage(QSize size, QColor color, QImage::Format format)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

QByteArray pngBytes(QSize size, QColor color)
{
    return encode(solidImage(size, color));
}

bool isPng(const QByteArray &bytes)
{
    // The length is passed explicitly, and input shorter than these eight bytes gives false.
    return bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

} // namespace testsupport
