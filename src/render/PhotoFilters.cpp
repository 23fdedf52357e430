/*
 * Expresses colour operations as 4 x 5 matrices and turns named recipes of them into a table of
 * filters. The lookups all go through filterItems, whose first call runs build; build sends each
 * recipe through make, so folding is paid for once and a later lookup only fetches a finished
 * matrix. byName adds a hash of positions in that same list. Both at and byName fall back to the
 * first entry, so the list's order matters to the code as well as to the display.
 */
#include "PhotoFilters.h"

#include "ColorMatrix.h"

#include <QHash>

namespace vellumo {

namespace ColorOps {

namespace {
// Rows red, green, blue given as factors and offset; the alpha row is always 0, 0, 0, 1, 0.
ColorMatrix rows(std::array<double, 5> red, std::array<double, 5> green, std::array<double, 5> blue)
{
    // Stored row after row, five values each: green starts at 5, blue at 10, alpha at 15. The
    // braces zero the alpha row, which the loop never touches.
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) {
        m[i] = red[i];
        m[5 + i] = green[i];
        m[10 + i] = blue[i];
    }
    // 15 + 3, alpha's factor on itself; left at 0, the resulting alpha would be 0 everywhere.
    m[18] = 1;
    return m;
}
} // namespace

// The same shift goes to all three channels: 0.15 adds 15 levels, -0.1 takes away 25.5.
ColorMatrix brightness(double x)
{
    // Positive values brighten by up to 100 levels, negative ones darken by up to 255.
    const double o = x > 0 ? 100 * x : x < 0 ? 255 * x : 0;
    return rows({1, 0, 0, 0, o}, {0, 1, 0, 0, o}, {0, 0, 1, 0, o});
}

ColorMatrix contrast(double x)
{
    // The gain is 1 at x = 0, 0 at x = -1 and about 1.22 at x = 0.1. The divisor reaches zero at x
    // = 259/255, so x has to stay below that.
    const double c = 259 * (255 * x + 255) / (255 * (259 - 255 * x));
    // Keeps level 128 fixed, since 128 * c + 128 * (1 - c) = 128; for x = 0.1 the offset is about
    // -28.2.
    const double o = 128 * (1 - c);
    return rows({c, 0, 0, 0, o}, {0, c, 0, 0, o}, {0, 0, c, 0, o});
}

ColorMatrix saturation(double x)
{
    // Positive values act three times as strongly: 0.3 gives k = 1.9, while -0.2 gives 0.8. At -1,
    // k is 0 and the three rows become equal, which leaves grey.
    const double k = x > 0 ? 1 + 3 * x : x < 0 ? 1 + x : 1;
    // The weights add up to 1, so each row sums to (1 - k) + k = 1 and greys keep their level
    // whatever k is.
    const double wr = 0.3086 * (1 - k), wg = 0.6094 * (1 - k), wb = 0.082 * (1 - k);
    return rows({wr + k, wg, wb, 0, 0}, {wr, wg + k, wb, 0, 0}, {wr, wg, wb + k, 0, 0});
}

ColorMatrix sepia(double x)
{
    // Blends linearly from the identity at x = 0 to the full tone at x = 1, where the red row is
    // 0.393, 0.769, 0.189. The red row sums to 1 + 0.351 * x, so bright pixels can exceed 255.
    return rows({1 - 0.607 * x, 0.769 * x, 0.189 * x, 0, 0}, {0.349 * x, 1 - 0.314 * x, 0.168 * x, 0, 0},
                {0.272 * x, 0.534 * x, 1 - 0.869 * x, 0, 0});
}

ColorMatrix grayscale()
{
    // These weights differ from those in saturation, so saturation(-1) gives slightly different
    // greys.
    return rows({0.2126, 0.7152, 0.0722, 0, 0}, {0.2126, 0.7152, 0.0722, 0, 0},
                {0.2126, 0.7152, 0.0722, 0, 0});
}

ColorMatrix overlay(double r, double g, double b, double s)
{
    return rows({1 - s, 0, 0, 0, -r * s}, {0, 1 - s, 0, 0, -g * s}, {0, 0, 1 - s, 0, -b * s});
}

ColorMatrix channelScale(double r, double g, double b)
{
    return rows({r, 0, 0, 0, 0}, {0, g, 0, 0, 0}, {0, 0, b, 0, 0});
}

ColorMatrix offset(double r, double b)
{
    return rows({1, 0, 0, 0, r}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, b});
}

} // namespace ColorOps

namespace PhotoFilters {

namespace {
ColorMatrixFilter make(const char *name, std::initializer_list<ColorMatrix> recipe)
{
    // Gains and offsets do not commute, so the order within a recipe is part of the filter.
    return {QString::fromUtf8(name), QList<ColorMatrix>(recipe), ColorMatrices::fold(recipe)};
}

QList<ColorMatrixFilter> build()
{
    using namespace ColorOps;
    // "No Filter" has to stay first, and names have to be unique: for a duplicate, byName would
    // find the last entry but indexOf the first.
    return {
        make("No Filter", {}),
        make("Amaro", {saturation(0.3), brightness(0.15)}),
        make("Brooklyn", {overlay(25, 240, 252, 0.05), sepia(0.3)}),
        make("Clarendon", {brightness(0.1), contrast(0.1), saturation(0.15)}),
        make("Dogpatch", {contrast(0.15), brightness(0.1)}),
        make("Ginza", {sepia(0.06), brightness(0.1)}),
        make("Hefe", {contrast(0.1), saturation(0.15)}),
        make("Aden", {overlay(228, 130, 225, 0.13), saturation(-0.2)}),
        make("Ashby", {overlay(255, 160, 25, 0.1), brightness(0.1)}),
        make("Brannan", {contrast(0.2), overlay(140, 10, 185, 0.1)}),
        make("Charmes", {overlay(255, 50, 80, 0.12), contrast(0.05)}),
        make("Crema", {channelScale(1.04, 1, 1.02), saturation(-0.05)}),
        make("Earlybird", {overlay(255, 165, 40, 0.2), saturation(0.15)}),
        make("1977", {overlay(255, 25, 0, 0.15), brightness(0.1)}),
        make("Gingham", {sepia(0.04), contrast(-0.15)}),
        make("Helena", {overlay(208, 208, 86, 0.2), contrast(0.15)}),
        make("Hudson", {channelScale(1, 1, 1.25), contrast(0.1), brightness(0.15)}),
        make("Inkwell", {grayscale()}),
        make("Juno", {channelScale(1.01, 1.04, 1), saturation(0.3)}),
        make("Kelvin", {overlay(255, 140, 0, 0.1), channelScale(1.15, 1.05, 1), saturation(0.35)}),
        make("Lark", {brightness(0.08), grayscale(), contrast(-0.04)}),
        make("Lo-Fi", {contrast(0.15), saturation(0.2)}),
        make("Ludwig", {brightness(0.05), saturation(-0.03)}),
        make("Maven", {overlay(225, 240, 0, 0.1), saturation(0.25), contrast(0.05)}),
        make("Mayfair", {overlay(230, 115, 108, 0.05), saturation(0.15)}),
        make("Moon", {grayscale(), contrast(-0.04), brightness(0.1)}),
        make("Nashville", {overlay(220, 115, 188, 0.12), contrast(-0.05)}),
        make("Perpetua", {channelScale(1.05, 1.1, 1)}),
        make("Reyes", {sepia(0.4), brightness(0.13), contrast(-0.05)}),
        make("Rise", {overlay(255, 170, 0, 0.1), brightness(0.09), saturation(0.1)}),
        make("Sierra", {contrast(-0.15), saturation(0.1)}),
        make("Skyline", {saturation(0.35), brightness(0.1)}),
        make("Slumber", {brightness(0.1), saturation(-0.5)}),
        make("Stinson", {brightness(0.1), sepia(0.3)}),
        make("Sutro", {brightness(-0.1), saturation(-0.1)}),
        make("Toaster", {sepia(0.1), overlay(255, 145, 0, 0.2)}),
        make("Valencia", {overlay(255, 225, 80, 0.08), saturation(0.1), contrast(0.05)}),
        make("Vesper", {overlay(255, 225, 0, 0.05), brightness(0.06), contrast(0.06)}),
        make("Walden", {brightness(0.1), overlay(255, 255, 0, 0.2)}),
        make("Willow", {grayscale(), overlay(100, 28, 210, 0.03), brightness(0.1)}),
        make("X-Pro II", {overlay(255, 255, 0, 0.07), saturation(0.2), contrast(0.15)}),
        make("AddictiveBlue", {offset(0, 50)}),
        make("AddictiveRed", {offset(50, 0)}),
    };
}
} // namespace

const QList<ColorMatrixFilter> &filterItems()
{
    // Initialised once even if threads race to the first call; references handed out stay valid
    // because the list is const and static.
    static const QList<ColorMatrixFilter> items = build();
    return items;
}

int count()
{
    return int(filterItems().size());
}

const ColorMatrixFilter &at(int index)
{
    const auto &items = filterItems();
    return index >= 0 && index < items.size() ? items[index] : items.front();
}

const ColorMatrixFilter &byName(const QString &name)
{
    // Looked up at every render; the table is built once.
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> table;
        const auto &items = filterItems();
        for (int i = 0; i < items.size(); ++i)
            table.insert(items[i].name, i);
        return table;
    }();
    // An unknown name becomes index 0, so callers that must detect one need indexOf.
    return at(indexes.value(name, 0));
}

int indexOf(const QString &name)
{
    const auto &items = filterItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].name == name)
            return i;
    }
    return -1;
}

} // namespace PhotoFilters

} // namespace vellumo
