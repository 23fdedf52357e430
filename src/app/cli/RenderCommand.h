#pragma once

#include "annotations/Annotation.h"

#include "app/cli/RenderOptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace vellumo {

// `vellumo render`: the editor's import, design and export, without a window. Each input is decoded and
// laid out exactly as an import lays it out, styled by the options, rendered at the export's pixel ratio
// and written as PNG. Inputs run in parallel, one per processor.
class RenderCommand {
public:
    enum ExitCode { Success = 0, BadOptions = 2, BadInput = 3, BadOutput = 4 };

    // The arguments after "render"; makes its own application object (on the offscreen platform) and
    // returns the exit code.
    static int run(const QStringList &arguments);

    struct Result {
        ExitCode code = Success;
        QString message; // what went wrong, for standard error
    };
    // The built-in photo, asked for only once the input has decoded: it loads meanwhile on another core.
    using PictureSource = std::function<QImage()>;

    // Renders one input to `outputPath`, with `annotations` drawn over it; needs a QGuiApplication. Safe
    // to run on several threads at once.
    static Result renderOne(const QString &input, const QString &outputPath, const RenderOptions &options,
                            const PictureSource &builtInBackground, const QImage &pictureBackground,
                            const QString &defaultWatermark, int encoderThreads,
                            const AnnotationList &annotations = {});

    // Reads the preset the options name (a file, else a name in the presets folder) into loadedPreset.
    static bool loadPreset(RenderOptions &options, QString *error);

    // Where an input's picture goes: the output itself, or NAME-vellumo.png inside the output directory.
    static QString outputPathFor(const QString &input, const QString &output, bool outputIsDirectory);
    // The same for all inputs of a run, each a name of its own: a second x-vellumo.png (from another
    // folder's x.png) becomes x-vellumo-2.png, and so on.
    static QStringList outputPathsFor(const QStringList &inputs, const QString &output,
                                      bool outputIsDirectory);
};

} // namespace vellumo
