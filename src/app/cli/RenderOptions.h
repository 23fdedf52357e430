#pragma once

#include "render/DesignTypes.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vellumo {

struct Preset;

// The options of `vellumo render`, parsed from the command line. Every option left out keeps what the
// application does on import: medium quality, the canvas four thirds of the image's width, the first
// built-in photo as background, scale 90, radius 25, frame 30 in the image's edge colour, the default
// shadow, no filter, the configured watermark, no tilt.
struct RenderOptions {
    enum class Background { BuiltInPhoto, Auto, Gradient, Solid, Picture };

    QStringList inputs;
    QString output;
    double quality = 100; // export quality in percent: low 50, medium 100, high 150, ultra 200
    // Given to the editor's resizeCanvas: (0, 0) for the original size, a ratio, or an absolute size with
    // both sides above 16. None (the default): the canvas an import makes for the image.
    std::optional<QSizeF> canvas;
    Background background = Background::BuiltInPhoto;
    int photo = 1;    // 1 to 9, for BuiltInPhoto
    int gradient = 0; // 0 to 65, for Gradient
    QColor solid;
    QString picture; // a file, for Picture
    double scale = 90;
    double radius = 25;
    double border = 30;
    std::optional<QColor> borderColor;
    double shadowOpacity = 30;
    double shadowBlur = 20;
    double shadowSpread = -10;
    double shadowDistance = 10;
    std::optional<QColor> shadowColor;
    std::optional<QString> filter;    // nothing: no filter
    std::optional<QString> watermark; // nothing: the configured text; "" with --watermark none
    bool watermarkVisible = true;
    QPointF tilt;
    // The media panel's and watermark panel's other fields.
    QPointF alignment;                 // where the image sits; center by default
    double opacity = 100;              // image opacity, 20 to 100
    double rotation = 0;               // degrees, -180 to 180
    int quarterTurns = 0;              // clockwise quarter turns, applied before the canvas is sized
    bool mediaVisible = true;          // false with --hide-media
    QPointF watermarkAlignment{-1, 1}; // bottomLeft by default
    // The background's frame and the gradient's shape (gradient presets and auto); the defaults are the
    // editor's.
    bool radial = false;
    QPointF gradientFrom{-1, 1}; // bottomLeft
    QPointF gradientTo{1, -1};   // topRight
    QPointF radialCenter{0, 0};
    double radialRadius = 50;    // percent; the gradient's radius is this / 50 of the shorter side
    double backgroundBorder = 0; // logical pixels
    std::optional<QColor> backgroundBorderColor;
    double backgroundRadius = 0; // thousandths of the canvas's longer side
    bool backgroundVisible = true;
    QString device; // the catalogue key of the device mockup; empty: none
    DeviceOrientation deviceOrientation = DeviceOrientation::Auto;
    DeviceFit deviceFit = DeviceFit::Cover;
    QString annotations; // a JSON file of drawn objects (AnnotationJson), drawn over every input
    // A preset by name or file: it styles the design after the options given before it; the options
    // given after it (`presetOverrides`, as written) change their own fields again.
    QString preset;
    QStringList presetOverrides;
    std::shared_ptr<const Preset> loadedPreset; // read once by the command before rendering
    int jobs = 0;                               // 0: one per processor
    bool help = false;
    bool listFilters = false;
    bool listDevices = false;

    // Parses the arguments after "render". Returns nothing and sets `error` on a bad option.
    static std::optional<RenderOptions> parse(const QStringList &arguments, QString *error);
    static QString helpText();
    // The options as the manual page lists them (roff), from the same table as the help.
    static QString manualText();
    // An alignment written as a name (topLeft, top-left, top_left, center, ...) or as "X,Y" from -1 to 1.
    static std::optional<QPointF> alignmentFromText(const QString &text);
    // The design fields (as DesignFields names them) an option sets; none for options that are not
    // about the design (output, quality, jobs).
    static QStringList designFieldsOf(const QString &option);
};

} // namespace vellumo
