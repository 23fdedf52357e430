#pragma once

#include <QPointF>

namespace vellumo {

// One alignment chip: the alignment's name (its tooltip), the icon it shows and the point it names.
struct AlignmentItem {
    const char *name;
    const char *icon; // a ligature of the bundled Material icon font
    QPointF alignment;
};

} // namespace vellumo
