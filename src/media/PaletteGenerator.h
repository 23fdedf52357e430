#pragma once

#include <QColor>
#include <QImage>
#include <QList>

namespace vellumo {

// The dominant colours of a picture, for the automatic gradient: the pixels are quantised by median cut
// into at most 16 colours; colours that are nearly black or white, or that lie on the skin-tone line
// (hue 10° to 37° with saturation at most 0.82), are dropped; the rest come ordered by how many pixels
// they stand for, most frequent first. A pure function of the picture: safe on any thread.
class PaletteGenerator {
public:
    static constexpr int maximumColorCount = 16;

    struct Swatch {
        QColor color;
        int population = 0;
    };

    static QList<Swatch> generate(const QImage &image, int maximumColors = maximumColorCount);
    static QList<QColor> colors(const QImage &image, int maximumColors = maximumColorCount);

    // Whether the palette leaves this colour out (HSL lightness >= 0.95 or <= 0.05, or the skin-tone
    // line).
    static bool isFiltered(QRgb rgb);

    // How many pixels are sampled at most; larger pictures are scaled down (nearest pixel, so no colour
    // is invented by blending) before quantising.
    static constexpr int sampleArea = 160 * 160;
};

} // namespace vellumo
