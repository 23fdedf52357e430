/*
 * Reduces a picture to a few weighted colours by counting its pixels in a coarse RGB histogram and
 * cutting the occupied cells into boxes. generate() samples the picture, fills the histogram and
 * drops unwanted cells; it returns the remaining cells directly when they are few enough, and
 * otherwise cuts boxes and averages each one. Boxes are index ranges into one shared vector of
 * cell numbers, which split() reorders in place, so the ranges must never overlap. No state
 * survives a call.
 */
#include "PaletteGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vellumo {

namespace {

// Colours are counted at 5 bits a channel: 32768 cells, fine enough for a palette and small enough to
// count on the stack of one pass.
constexpr int channelBits = 5;
constexpr int cells = 1 << (3 * channelBits);

// Packs the top five bits of each channel into a cell number, red highest: (255, 128, 0) becomes
// 31, 16, 0 and so 31 * 1024 + 16 * 32 = 32256. Alpha is ignored.
int quantize(QRgb c)
{
    return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
}
int red5(int q)
{
    return (q >> 10) & 31;
}
int green5(int q)
{
    return (q >> 5) & 31;
}
int blue5(int q)
{
    return q & 31;
}
// Repeats the high bits in the low ones so the range stays full: 31 becomes 255, where a plain
// shift would stop at 248, and 16 becomes 132.
int expand(int v5)
{
    return (v5 << 3) | (v5 >> 2);
}
QRgb expandColor(int q)
{
    return qRgb(expand(red5(q)), expand(green5(q)), expand(blue5(q)));
}

// The bounds and the population hold only after fit(), which must run again whenever lower or
// upper changes.
struct Box {
    int lower = 0; // indices into the list of distinct colours, inclusive
    int upper = 0;
    int population = 0;
    int minR = 31, maxR = 0, minG = 31, maxG = 0, minB = 31, maxB = 0;

    int colorCount() const { return upper - lower + 1; }
    // The + 1 counts cells per side, so a box that is flat in one channel still has a size: ranges
    // of 4, 0 and 2 give 5 * 1 * 3 = 15.
    int volume() const { return (maxR - minR + 1) * (maxG - minG + 1) * (maxB - minB + 1); }
};

void fit(Box &box, const std::vector<int> &colors, const std::vector<int> &histogram)
{
    box.population = 0;
    // The limits start inverted, so the first colour sets both ends.
    box.minR = box.minG = box.minB = 31;
    box.maxR = box.maxG = box.maxB = 0;
    for (int i = box.lower; i <= box.upper; ++i) {
        const int q = colors[size_t(i)];
        box.population += histogram[size_t(q)];
        box.minR = std::min(box.minR, red5(q));
        box.maxR = std::max(box.maxR, red5(q));
        box.minG = std::min(box.minG, green5(q));
        box.maxG = std::max(box.maxG, green5(q));
        box.minB = std::min(box.minB, blue5(q));
        box.maxB = std::max(box.maxB, blue5(q));
    }
}

// Splits along the longest side at the median of the population; returns the second half.
Box split(Box &box, std::vector<int> &colors, const std::vector<int> &histogram)
{
    // On equal ranges green wins over both others and blue over red; red is cut only when it is
    // strictly the longest.
    const int rangeR = box.maxR - box.minR, rangeG = box.maxG - box.minG, rangeB = box.maxB - box.minB;
    int (*key)(int) = red5;
    if (rangeG >= rangeR && rangeG >= rangeB)
        key = green5;
    else if (rangeB >= rangeR && rangeB >= rangeG)
        key = blue5;
    // Only this box's range is sorted, which leaves the other boxes' colours in place. Breaking
    // ties by cell number makes the order, and so the palette, repeatable.
    std::sort(colors.begin() + box.lower, colors.begin() + box.upper + 1,
              [key](int a, int b) { return key(a) != key(b) ? key(a) < key(b) : a < b; });
    const int half = box.population / 2;
    int count = 0;
    int at = box.lower;
    for (int i = box.lower; i <= box.upper; ++i) {
        count += histogram[size_t(colors[size_t(i)])];
        if (count >= half) {
            // The cut stays below upper so the second half keeps a colour: populations 1, 1, 10
            // reach the half of 6 only at the third colour, and the cut moves back to the second.
            // This needs a box of at least two colours.
            at = std::min(box.upper - 1, i);
            break;
        }
    }
    Box second;
    second.lower = at + 1;
    second.upper = box.upper;
    box.upper = at;
    fit(box, colors, histogram);
    fit(second, colors, histogram);
    return second;
}

// Weights each cell by its pixels: red 0 counted three times and 255 once gives 63.75, rounded to
// 64. An empty box yields a swatch of population 0, which generate() drops.
PaletteGenerator::Swatch average(const Box &box, const std::vector<int> &colors,
                                 const std::vector<int> &histogram)
{
    double r = 0, g = 0, b = 0;
    double total = 0;
    for (int i = box.lower; i <= box.upper; ++i) {
        const int q = colors[size_t(i)];
        const double n = histogram[size_t(q)];
        const QRgb c = expandColor(q);
        r += qRed(c) * n;
        g += qGreen(c) * n;
        b += qBlue(c) * n;
        total += n;
    }
    if (total <= 0)
        return {};
    return {QColor(int(std::lround(r / total)), int(std::lround(g / total)), int(std::lround(b / total))),
            int(total)};
}

} // namespace

bool PaletteGenerator::isFiltered(QRgb rgb)
{
    const double r = qRed(rgb) / 255.0, g = qGreen(rgb) / 255.0, b = qBlue(rgb) / 255.0;
    const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    const double delta = maxC - minC;
    const double lightness = (maxC + minC) / 2.0;
    double hue = 0, saturation = 0;
    if (delta > 0) {
        if (maxC == r)
            hue = std::fmod((g - b) / delta, 6.0);
        else if (maxC == g)
            hue = (b - r) / delta + 2.0;
        else
            hue = (r - g) / delta + 4.0;
        // A delta above 0 keeps lightness strictly between 0 and 1, so the divisor is not zero.
        // Greys skip this and keep hue 0, outside the skin range.
        saturation = delta / (1.0 - std::abs(2.0 * lightness - 1.0));
    }
    hue = std::fmod(hue * 60.0, 360.0);
    // fmod keeps the sign, so reds with more blue than green arrive negative: (255, 0, 51) gives
    // -12, which becomes 348.
    if (hue < 0)
        hue += 360.0;
    const bool black = lightness <= 0.05;
    const bool white = lightness >= 0.95;
    const bool skinLine = hue >= 10.0 && hue <= 37.0 && saturation <= 0.82;
    return black || white || skinLine;
}

QList<PaletteGenerator::Swatch> PaletteGenerator::generate(const QImage &image, int maximumColors)
{
    if (image.isNull() || maximumColors <= 0)
        return {};
    QImage sample = image;
    const qint64 area = qint64(image.width()) * image.height();
    if (area > sampleArea) {
        // The root spreads the reduction over both sides: 640 x 640 gives a factor of 0.25 and a
        // sample of 160 x 160. The lower limit of 1 keeps a very thin picture from losing a side.
        const double factor = std::sqrt(double(sampleArea) / double(area));
        sample =
            image.scaled(std::max(1, int(image.width() * factor)), std::max(1, int(image.height() * factor)),
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // Straight alpha is needed here: premultiplied values would count translucent pixels as darker
    // colours.
    sample = sample.convertToFormat(QImage::Format_ARGB32);

    std::vector<int> histogram(cells, 0);
    for (int y = 0; y < sample.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(sample.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x) {
            // Mostly transparent pixels show the background, not the picture.
            if (qAlpha(line[x]) < 128)
                continue;
            ++histogram[size_t(quantize(line[x]))];
        }
    }
    std::vector<int> colors;
    for (int q = 0; q < cells; ++q) {
        if (histogram[size_t(q)] > 0 && !isFiltered(expandColor(q)))
            colors.push_back(q);
    }

    QList<Swatch> swatches;
    if (int(colors.size()) <= maximumColors) {
        for (int q : colors)
            swatches.append({QColor::fromRgb(expandColor(q)), histogram[size_t(q)]});
    } else if (!colors.empty()) {
        std::vector<Box> boxes(1);
        boxes[0].upper = int(colors.size()) - 1;
        fit(boxes[0], colors, histogram);
        // Always cut the box that spans the most colour space, until there are enough boxes or none can
        // be cut.
        while (int(boxes.size()) < maximumColors) {
            // Boxes with a single colour are passed over, as split() requires two; on equal
            // volumes the earlier box is cut.
            int best = -1;
            for (int i = 0; i < int(boxes.size()); ++i) {
                if (boxes[size_t(i)].colorCount() > 1 &&
                    (best < 0 || boxes[size_t(i)].volume() > boxes[size_t(best)].volume()))
                    best = i;
            }
            if (best < 0)
                break;
            Box second = split(boxes[size_t(best)], colors, histogram);
            boxes.push_back(second);
        }
        // An average can land in the filtered range although each of its cells passed, so it is
        // tested again. The result may therefore hold fewer colours than requested.
        for (const Box &box : boxes) {
            const Swatch swatch = average(box, colors, histogram);
            if (swatch.population > 0 && !isFiltered(swatch.color.rgb()))
                swatches.append(swatch);
        }
    }
    // A stable sort keeps swatches of equal population in the order they were found.
    std::stable_sort(swatches.begin(), swatches.end(),
                     [](const Swatch &a, const Swatch &b) { return a.population > b.population; });
    return swatches;
}

QList<QColor> PaletteGenerator::colors(const QImage &image, int maximumColors)
{
    QList<QColor> list;
    for (const Swatch &s : generate(image, maximumColors))
        list.append(s.color);
    return list;
}

} // namespace vellumo
