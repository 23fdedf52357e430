#pragma once

#include "Design.h"

#include <QList>
#include <QString>

namespace vellumo {

// One photo filter: a name shown under its thumbnail and a recipe of elementary colour operations,
// folded once into the single 4 x 5 matrix that is applied to the whole canvas.
struct ColorMatrixFilter {
    QString name;
    QList<ColorMatrix> recipe;
    ColorMatrix matrix = identityColorMatrix;
    bool operator==(const ColorMatrixFilter &) const = default;
};

// The elementary operations the recipes are made of. Each gives a 4 x 5 matrix whose alpha row is the
// identity's; offsets are in 0..255 units.
namespace ColorOps {
ColorMatrix brightness(double x);
ColorMatrix contrast(double x);
ColorMatrix saturation(double x);
ColorMatrix sepia(double x);
ColorMatrix grayscale();
ColorMatrix overlay(double r, double g, double b, double s);
ColorMatrix channelScale(double r, double g, double b);
ColorMatrix offset(double r, double b);
} // namespace ColorOps

// The fixed list of 43 filters in display order; the first, "No Filter", is the identity. Built and
// folded on first use, never changed afterwards. A filter's name is its identity: the design holds it,
// the command line takes it and logs show it.
namespace PhotoFilters {
const QList<ColorMatrixFilter> &filterItems();
int count();
// The filter at `index`; "No Filter" for an index outside the list.
const ColorMatrixFilter &at(int index);
// The index of the filter shown under `name`, or -1.
int indexOf(const QString &name);
// The filter shown under `name`; "No Filter" for a name that is not in the list.
const ColorMatrixFilter &byName(const QString &name);
} // namespace PhotoFilters

} // namespace vellumo
