#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vellumo {

// Decodes the bytes of an imported picture with the platform decoder (PNG, JPEG, GIF, BMP, WebP, TIFF and
// whatever else Qt's image plugins read), taking the first frame of an animated image. A picture larger
// than the pixel budget is refused before its pixels are allocated, and DecodeGuard checks chunk lengths
// and compressed streams first, so a hostile or absurd file ends in a decode error instead of exhausting
// memory.
class ImageDecoder {
public:
    // 8192 x 8192: room for a screenshot of several 4K screens side by side; at 4 bytes a pixel the
    // decoded picture stays under 256 MiB.
    static constexpr qint64 defaultMaxPixels = 8192LL * 8192LL;

    struct Result {
        QImage image; // straight (not premultiplied) alpha, as the decoder gave it; null on failure
        QString error;
        bool ok() const { return !image.isNull(); }
    };

    // Apply: an orientation stored with the picture (Exif) turns the decoded pixels upright; AsStored
    // leaves that to the format's own default.
    enum class Orientation { AsStored, Apply };
    static Result decode(const QByteArray &bytes, qint64 maxPixels = defaultMaxPixels,
                         Orientation orientation = Orientation::AsStored);
};

} // namespace vellumo
