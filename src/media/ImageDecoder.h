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
    // The pixel budget, 8192 x 6144 (48 Mi pixels): room for an 8K screenshot (7680 x 4320) or three 4K
    // screens side by side (11520 x 2160). At 4 bytes a pixel the decoded picture stays under 192 MiB,
    // and an export of it at any quality under 600 MiB (the decoded picture, the renderer's copy with a
    // border, the compressed file; the canvas itself streams). Larger pictures are refused from their
    // header, before any pixel is decoded.
    static constexpr qint64 defaultMaxPixels = 8192LL * 6144LL;

    struct Result {
        QImage image; // straight (not premultiplied) alpha, as the decoder gave it; null on failure
        QString error;
        bool outOfMemory = false; // the error is that the picture does not fit in the memory left
        bool ok() const { return !image.isNull(); }
    };

    // Apply: an orientation stored with the picture (Exif) turns the decoded pixels upright; AsStored
    // leaves that to the format's own default.
    enum class Orientation { AsStored, Apply };
    static Result decode(const QByteArray &bytes, qint64 maxPixels = defaultMaxPixels,
                         Orientation orientation = Orientation::AsStored);
};

} // namespace vellumo
