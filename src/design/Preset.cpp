/*
 * Captures the style of a design as a preset, applies it to another design, and converts it to and
 * from JSON. DesignFields moves the style fields in both directions; the two flags record how the
 * canvas and the frame colour related to the source image, so that applyTo can work them out again
 * for the new one. fromJson fills a local preset and returns it only after the last check passes.
 */
#include "Preset.h"

#include "DesignFields.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vellumo {

namespace {
// Written by toJson and required by fromJson, so changing it makes existing preset files
// unreadable.
const QString formatName = QStringLiteral("vellumo-preset");
} // namespace

// Both limits are inclusive, 1 and 65536. A NaN side fails too, since its comparisons are false.
bool validCanvas(const QSizeF &size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= maxCanvasSide &&
           size.height() <= maxCanvasSide;
}

Preset Preset::fromDesign(const QString &name, const Design &design,
                          const std::optional<QColor> &imageEdgeColor)
{
    Preset p;
    p.name = name;
    DesignFields::copy(design, p.style, DesignFields::Kind::Style);
    // Whole pixels are compared, so a canvas 1200.6 wide still follows an image 1200 wide.
    p.canvasFollowsImage =
        design.hasMedia() && std::trunc(design.canvasSize.width()) == std::trunc(design.mediaSize.width());
    p.borderColorFromImage = imageEdgeColor && design.mediaBorderColor == *imageEdgeColor;
    return p;
}

Design Preset::applyTo(const Design &target, const std::optional<QColor> &imageEdgeColor) const
{
    Design out = target;
    // The copy comes first because it also brings the preset's own canvas size and frame colour,
    // which the steps below replace where a flag asks for it.
    DesignFields::copy(style, out, DesignFields::Kind::Style);
    const QSizeF &ratio = style.canvasSize;
    if (canvasFollowsImage && out.hasMedia() && ratio.width() > 0 && ratio.height() > 0) {
        // The same sum as the editor's resizeCanvas with a ratio, on the width the dimension form shows.
        const double width = std::trunc(out.mediaSize.width());
        // A 1200 x 900 style on an image 800 wide gives 800 x 600. The height is not rounded: 1600
        // x 900 on a width of 1000 gives 562.5.
        out.canvasSize = QSizeF(width, width / (ratio.width() / ratio.height()));
    }
    // Without a sampled colour the frame keeps the one stored in the style.
    if (borderColorFromImage && imageEdgeColor)
        out.mediaBorderColor = *imageEdgeColor;
    return out;
}

QByteArray Preset::toJson() const
{
    const QJsonObject root{
        {QStringLiteral("format"), formatName},
        {QStringLiteral("version"), formatVersion},
        {QStringLiteral("name"), name},
        {QStringLiteral("canvasFollowsImage"), canvasFollowsImage},
        {QStringLiteral("borderColorFromImage"), borderColorFromImage},
        {QStringLiteral("design"), DesignFields::write(style, DesignFields::Kind::Style, true)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Preset> Preset::fromJson(const QByteArray &json, QString *error)
{
    // `error` may be null, and it is left untouched on success.
    auto fail = [error](const QString &why) -> std::optional<Preset> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("not a preset (damaged JSON)"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != formatName)
        return fail(QStringLiteral("not a Vellumo preset"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // JSON numbers arrive as doubles, so 1.5 and 0 have to be refused explicitly; a missing
    // version is not a double and fails at once.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return fail(QStringLiteral("the preset is damaged (no format version)"));
    // Checked before the remaining fields, so that a newer layout is reported as newer and not as
    // damaged.
    if (version.toDouble() > formatVersion)
        return fail(QStringLiteral("the preset was written by a newer version of Vellumo (format %1; this "
                                   "version reads format %2)")
                        .arg(version.toDouble())
                        .arg(formatVersion));
    Preset p;
    const QJsonValue name = root.value(QStringLiteral("name"));
    p.name = name.toString().trimmed();
    if (!name.isString() || p.name.isEmpty() || p.name.size() > maxNameLength)
        return fail(QStringLiteral("the preset is damaged (no name)"));
    const QJsonValue follows = root.value(QStringLiteral("canvasFollowsImage"));
    const QJsonValue fromImage = root.value(QStringLiteral("borderColorFromImage"));
    // A missing flag is accepted and counts as false; one of another type, such as 1 or "true",
    // refuses the document.
    if ((!follows.isUndefined() && !follows.isBool()) || (!fromImage.isUndefined() && !fromImage.isBool()))
        return fail(QStringLiteral("the preset is damaged"));
    p.canvasFollowsImage = follows.toBool(false);
    p.borderColorFromImage = fromImage.toBool(false);
    const QJsonValue design = root.value(QStringLiteral("design"));
    if (!design.isObject())
        return fail(QStringLiteral("the preset is damaged (no design)"));
    QString why;
    if (!DesignFields::read(design.toObject(), DesignFields::Kind::Style, &p.style, &why))
        return fail(QStringLiteral("the preset is damaged: ") + why);
    if (!validCanvas(p.style.canvasSize))
        return fail(QStringLiteral("the preset is damaged (canvas size)"));
    return p;
}

} // namespace vellumo
