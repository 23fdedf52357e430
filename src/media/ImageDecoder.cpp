#include "ImageDecoder.h"

#include "DecodeGuard.h"
#include "MemoryBudget.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace vellumo {

ImageDecoder::Result ImageDecoder::decode(const QByteArray &bytes, qint64 maxPixels, Orientation orientation)
{
    Result result;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("no image data");
        return result;
    }
    // Length fields and compressed streams are checked first: the pixel budget below only bounds the
    // picture, not what a lying chunk or an inflating stream makes the decoder allocate.
    const DecodeGuard::Prepared prepared = DecodeGuard::prepare(bytes);
    if (!prepared.ok()) {
        result.error = prepared.error;
        return result;
    }
    QBuffer buffer;
    buffer.setData(prepared.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (orientation == Orientation::Apply)
        reader.setAutoTransform(true);
    // Decoders that allocate before they can report a size are held to the same budget (in MiB, with
    // room for a 64-bit-per-pixel intermediate).
    reader.setAllocationLimit(int(std::ceil(double(maxPixels) * 8.0 / (1024.0 * 1024.0))) + 1);
    if (!reader.canRead()) {
        result.error = reader.errorString();
        return result;
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) > maxPixels) {
        result.error = QStringLiteral("the image is too large: %1 x %2 pixels (at most %3 megapixels)")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(maxPixels / 1000000);
        return result;
    }
    // The decoded picture and, while it is premultiplied, possibly a second one.
    // The budget reads the system's figures: once, so the message gives the number the check used.
    const qint64 available = size.isValid() ? MemoryBudget::available() : 0;
    if (size.isValid() && qint64(size.width()) * size.height() * 8 > available) {
        result.error = QStringLiteral("not enough memory to decode %1 x %2 pixels (%3 MiB free)")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(available / MemoryBudget::mebibyte);
        result.outOfMemory = true;
        return result;
    }
    // read() gives the first frame of an animated picture.
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // A picture of no pixels (an SVG of width 0) reads as nothing without a reason of its own.
        result.error =
            size.isValid() && size.isEmpty()
                ? QStringLiteral("the image has no pixels (%1 x %2)").arg(size.width()).arg(size.height())
            : reader.error() == QImageReader::UnknownError
                ? QStringLiteral("the image data is damaged or not of a known format")
                : reader.errorString();
        return result;
    }
    if (qint64(image.width()) * qint64(image.height()) > maxPixels) {
        result.error =
            QStringLiteral("the image is too large: %1 x %2 pixels").arg(image.width()).arg(image.height());
        return result;
    }
    result.image = std::move(image);
    return result;
}

} // namespace vellumo
