#pragma once

#include "render/Design.h"
#include "render/DesignRanges.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

namespace vellumo {

// The largest canvas side a file may ask for; larger ones are damage, not design.
inline constexpr double maxCanvasSide = DesignRanges::maxSide;
bool validCanvas(const QSizeF &size);

// A named style: every field of a design that is not the image itself (DesignFields' Style kind), to be
// put on other screenshots. Written as one small JSON document with a format version; a document of a
// newer format or a damaged one is refused whole.
struct Preset {
    static constexpr int formatVersion = 1;
    static constexpr qsizetype maxNameLength = 200;

    QString name;
    Design style; // only the style fields count; the image fields keep their defaults
    // The canvas was as wide as the image: applied, the preset keeps the canvas's ratio on the new
    // image's width (as an import does with 4 : 3) rather than its absolute size.
    bool canvasFollowsImage = false;
    // The frame colour was the one sampled from the image: applied, the new image keeps its own.
    bool borderColorFromImage = false;

    // The style of `design`. `imageEdgeColor` is the colour an import sampled from its image (nothing
    // when there is no image).
    static Preset fromDesign(const QString &name, const Design &design,
                             const std::optional<QColor> &imageEdgeColor);
    // `target` with this style: its image fields stay, every style field is the preset's.
    Design applyTo(const Design &target, const std::optional<QColor> &imageEdgeColor) const;

    QByteArray toJson() const;
    // Nothing, with the reason in `error`, for a document that is not a preset, is damaged or was written
    // by a newer version.
    static std::optional<Preset> fromJson(const QByteArray &json, QString *error);

    bool operator==(const Preset &) const = default;
};

} // namespace vellumo
