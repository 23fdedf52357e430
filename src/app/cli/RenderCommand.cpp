#include "app/cli/RenderCommand.h"

#include "annotations/AnnotationJson.h"
#include "core/LocalFiles.h"
#include "design/DesignFields.h"
#include "design/EditorController.h"
#include "design/GradientColorSetItems.h"
#include "design/LayoutController.h"
#include "design/PresetStore.h"
#include "design/ProjectFile.h"
#include "media/BandedRender.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/ExportService.h"
#include "media/FileUtils.h"
#include "media/ImportService.h"
#include "media/MemoryBudget.h"
#include "media/PaletteGenerator.h"
#include "media/PictureResolver.h"
#include "media/PngWriter.h"
#include "render/DesignRenderer.h"
#include "render/DeviceCatalogue.h"
#include "render/ImageGroupLayout.h"
#include "render/PhotoFilters.h"
#include "services/ConfigDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <future>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

void print(FILE *stream, const QString &text)
{
    // File names go out as the bytes they came in as.
    const QByteArray bytes = LocalFiles::toNative(text);
    // One write for the whole text: the help is longer than stdio's buffer, and written in two pieces a
    // reader that stops at its first match ("--help | grep -q") would close the pipe before the second.
    std::fflush(stream);
    const int fd = fileno(stream);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

QImage loadResource(const QString &url)
{
    return QImage(BgUnsplashPhotosDefaultItems::resourcePath(url));
}

// Names are bytes (see LocalFiles), so the system is asked directly rather than through QFileInfo.
bool isDirectory(const QString &path)
{
    struct stat st {};
    return ::stat(LocalFiles::toNative(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Four times what a drawing at its limits takes (AnnotationLimits); a larger file is not one.
constexpr qint64 maxAnnotationFileBytes = 16 * 1024 * 1024;

// Renders a finished design at the export's pixel ratio and writes it as PNG.
RenderCommand::Result writeDesign(const Design &design, const QString &input, const QString &outputPath,
                                  double quality, int encoderThreads)
{
    QString error;
    const double ratio = ExportService::exportPixelRatio(design.mediaScale, quality);
    // A hidden background leaves the image group and the drawings, as the editor's export does.
    const QRectF area = DesignRenderer::exportArea(design);
    const QSizeF logical = area.size();
    const QSize pixels = DesignRenderer::pixelSize(logical, ratio);
    // Nothing to encode is the design's fault (its numbers), not the output's.
    if (pixels.isEmpty())
        return {RenderCommand::BadInput,
                input + QStringLiteral(": the picture would be empty (%1 x %2 pixels)")
                            .arg(pixels.width())
                            .arg(pixels.height())};
    if (qint64(pixels.width()) * pixels.height() > ExportService::maxExportPixels)
        return {RenderCommand::BadInput,
                input + QStringLiteral(": the picture would be %1 x %2 pixels, too large")
                            .arg(pixels.width())
                            .arg(pixels.height())};
    // The processors this picture may use render, filter and compress its bands side by side. Without
    // its background the canvas shows the image group and the drawings over it, on transparent pixels.
    QByteArray png;
    if (design.backgroundVisible) {
        BandedRender::Options banding;
        banding.threads = encoderThreads;
        const BandedRender::Encoded encoded = BandedRender::encodePng(design, ratio, banding);
        if (encoded.png.isEmpty())
            return {
                RenderCommand::BadOutput,
                input + QStringLiteral(": ") +
                    (encoded.outOfMemory ? encoded.error : QStringLiteral("could not encode the picture"))};
        png = encoded.png;
    } else {
        const QImage part =
            area.isEmpty() ? QImage() : DesignRenderer().renderCanvasRegion(design, area, ratio);
        PngWriter::Options encoding;
        encoding.threads = encoderThreads;
        png = part.isNull() ? QByteArray() : PngWriter::encode(part, encoding);
        if (png.isEmpty())
            return {RenderCommand::BadOutput, input + QStringLiteral(": could not encode the picture")};
    }

    // A device or pipe given as the output is refused rather than replaced by a plain file.
    if (!LocalFiles::writeAtomically(outputPath, png, LocalFiles::Access::Shared, &error))
        return {RenderCommand::BadOutput, error};
    return {RenderCommand::Success, QString()};
}

// A project renders as it was saved, at the quality asked for.
RenderCommand::Result renderProject(const QString &input, const QByteArray &bytes, const QString &outputPath,
                                    const RenderOptions &o, int encoderThreads)
{
    QString error;
    const std::optional<Project> project = Project::fromBytes(bytes, &error);
    if (!project)
        return {RenderCommand::BadInput, input + QStringLiteral(": ") + error};
    EditorController editor;
    const ImportService::Decoded decoded = ImportService::decode(project->design.mediaBytes);
    if (project->design.hasMedia() && !decoded.error.isEmpty())
        return {RenderCommand::BadInput,
                input + QStringLiteral(": its image is not a picture: ") + decoded.error};
    editor.setDecodedMedia(project->design.mediaBytes, decoded.image);
    editor.setDesign(project->design);
    Design design = editor.snapshot();
    if (!PictureResolver::resolveHere(design, &error))
        return {RenderCommand::BadInput, input + QStringLiteral(": ") + error};
    return writeDesign(design, input, outputPath, o.quality, encoderThreads);
}

// The preset styles the design the options made, as the window applies it after an import; then the
// options written after it take their fields back. Its picture background (a built-in photo or its own
// picture bytes) is resolved with the design's other pictures; a network photo cannot be fetched by the
// command. True when the background is the preset's (no option after it chose another).
bool applyPreset(EditorController &editor, const RenderOptions &o, const QColor &edgeColor)
{
    const Design fromOptions = editor.design();
    Design styled = o.loadedPreset->applyTo(fromOptions, edgeColor);
    // The fields of a gradient's shape: an option that takes one back redraws the preset's gradient.
    static const QStringList shapeFields{QStringLiteral("gradientType"), QStringLiteral("linearAlignment"),
                                         QStringLiteral("radialCenter"), QStringLiteral("radialRadius")};
    bool ownBackground = true;
    bool shapeChanged = false;
    for (const QString &option : o.presetOverrides) {
        for (const QString &name : RenderOptions::designFieldsOf(option)) {
            DesignFields::find(name)->copy(fromOptions, styled);
            ownBackground = ownBackground && name != QLatin1String("backgroundType");
            shapeChanged = shapeChanged || shapeFields.contains(name);
        }
    }
    editor.setDesign(styled);
    if (shapeChanged && styled.backgroundType == BackgroundType::Gradient)
        editor.applyGradient();
    return ownBackground;
}

} // namespace

QString RenderCommand::outputPathFor(const QString &input, const QString &output, bool outputIsDirectory)
{
    if (!outputIsDirectory)
        return output;
    return QDir(output).filePath(QFileInfo(input).completeBaseName() + QStringLiteral("-vellumo.png"));
}

QStringList RenderCommand::outputPathsFor(const QStringList &inputs, const QString &output,
                                          bool outputIsDirectory)
{
    QStringList paths;
    QSet<QString> taken;
    for (const QString &input : inputs) {
        QString path = outputPathFor(input, output, outputIsDirectory);
        // a/x.png and b/x.png would both be x-vellumo.png: the later ones count on.
        if (outputIsDirectory) {
            const QString stem = path.chopped(4);
            for (int n = 2; taken.contains(path); ++n)
                path = stem + QStringLiteral("-%1.png").arg(n);
        }
        taken.insert(path);
        paths << path;
    }
    return paths;
}

RenderCommand::Result RenderCommand::renderOne(const QString &input, const QString &outputPath,
                                               const RenderOptions &o, const PictureSource &builtInBackground,
                                               const QImage &pictureBackground,
                                               const QString &defaultWatermark, int encoderThreads,
                                               const AnnotationList &annotations)
{
    QByteArray bytes;
    QString error;
    if (!LocalFiles::readRegularFile(input, Project::maxFileBytes, &bytes, &error))
        return {BadInput, error};
    if (Project::looksLikeProject(bytes))
        return renderProject(input, bytes, outputPath, o, encoderThreads);
    if (bytes.size() > FileUtils::maxPictureFileBytes)
        return {BadInput, input + QStringLiteral(": larger than a picture may be")};
    const ImportService::Decoded decoded = ImportService::decode(bytes);
    if (decoded.outOfMemory)
        return {BadOutput, input + QStringLiteral(": ") + decoded.error};
    if (!decoded.error.isEmpty())
        return {BadInput, input + QStringLiteral(": not a picture: ") + decoded.error};

    // The same design an import makes, then the options on top.
    EditorController editor;
    editor.setConfiguredWatermarkText(defaultWatermark);
    ImportService::applyMedia(&editor, bytes, decoded);
    // The drawings' coordinates are pixels of the canvas as the import lays it out, or of the fixed
    // canvas the options give, with the image upright at its default place: from there they follow the
    // image through the options below (a ratio, the turns, the alignment, the scale, the angle ...), as
    // they follow it in the window.
    LayoutController layout(&editor);
    const bool fixedCanvas = o.canvas && o.canvas->width() > 16 && o.canvas->height() > 16;
    if (fixedCanvas)
        editor.resizeCanvas(*o.canvas, 0);
    editor.setAnnotations(annotations);
    // Turned first, so that the canvas ratio and "original" follow the turned image as in the editor.
    layout.turnMedia(o.quarterTurns);
    if (!o.canvas)
        layout.applyImportCanvas();
    else if (!fixedCanvas)
        editor.resizeCanvas(*o.canvas, std::trunc(editor.mediaSize().width()));
    // The gradient's shape first: the gradient backgrounds below apply it.
    editor.setGradientType(o.radial ? GradientType::Radial : GradientType::Linear);
    editor.setLinearAlignment({o.gradientFrom, o.gradientTo});
    editor.setRadialCenter(o.radialCenter);
    editor.setRadialRadius(o.radialRadius);
    QImage background;
    switch (o.background) {
    case RenderOptions::Background::Auto: {
        const QList<QColor> palette = PaletteGenerator::colors(decoded.image);
        if (palette.size() >= 2) {
            editor.session()->setPaletteColors(palette);
            editor.setGradientColors(palette.mid(0, 2));
            editor.applyGradient();
        } else {
            editor.setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
            editor.setBackgroundType(BackgroundType::Url);
            background = builtInBackground ? builtInBackground() : QImage();
        }
        break;
    }
    case RenderOptions::Background::BuiltInPhoto:
        editor.setBackgroundUrl(BgUnsplashPhotosDefaultItems::items()
                                    .at(o.photo - 1)
                                    .toMap()
                                    .value(QStringLiteral("regular"))
                                    .toString());
        editor.setBackgroundType(BackgroundType::Url);
        background = builtInBackground ? builtInBackground() : QImage();
        break;
    case RenderOptions::Background::Gradient:
        editor.setGradientColors(GradientColorSetItems::colors(o.gradient));
        editor.applyGradient();
        break;
    case RenderOptions::Background::Solid:
        editor.setSolidColor(o.solid);
        editor.setBackgroundType(BackgroundType::Solid);
        break;
    case RenderOptions::Background::Picture:
        editor.setBackgroundType(BackgroundType::File);
        background = pictureBackground;
        break;
    }
    editor.setMediaScale(o.scale);
    editor.setMediaRadius(o.radius);
    editor.setMediaBorderWidth(o.border);
    if (o.borderColor)
        editor.setMediaBorderColor(*o.borderColor);
    editor.setShadowOpacity(o.shadowOpacity);
    editor.setShadowBlur(o.shadowBlur);
    editor.setShadowSpread(o.shadowSpread);
    editor.setShadowDistance(o.shadowDistance);
    if (o.shadowColor)
        editor.setShadowColor(*o.shadowColor);
    if (o.filter)
        editor.setFilter(*o.filter);
    editor.setWatermarkVisible(o.watermarkVisible);
    if (o.watermark)
        editor.setWatermarkText(*o.watermark);
    editor.setMediaTilt(o.tilt);
    editor.setMediaAlignment(o.alignment);
    editor.setMediaOpacity(o.opacity);
    editor.setMediaRotation(o.rotation);
    editor.setMediaVisible(o.mediaVisible);
    editor.setWatermarkAlignment(o.watermarkAlignment);
    editor.setBackgroundBorderWidth(o.backgroundBorder);
    if (o.backgroundBorderColor)
        editor.setBackgroundBorderColor(*o.backgroundBorderColor);
    editor.setBackgroundRadius(o.backgroundRadius);
    editor.setBackgroundVisible(o.backgroundVisible);
    editor.setDeviceOrientation(o.deviceOrientation);
    editor.setDeviceFit(o.deviceFit);
    if (!o.device.isEmpty()) {
        editor.setDevice(o.device);
        editor.setDeviceFrameEnabled(true);
    }
    if (o.loadedPreset && applyPreset(editor, o, decoded.borderColor))
        background = QImage(); // the options' picture, if any, is replaced by the preset's background

    Design design = editor.snapshot();
    // The options' own picture, read once for every input; otherwise the design's (a preset's).
    if (!background.isNull())
        design.pictures.background = background;
    else if (!PictureResolver::resolveHere(design, &error))
        return {BadInput, input + QStringLiteral(": ") + error};
    return writeDesign(design, input, outputPath, o.quality, encoderThreads);
}

bool RenderCommand::loadPreset(RenderOptions &options, QString *error)
{
    if (options.preset.isEmpty())
        return true;
    // A file's path wins over a preset of the same name.
    const std::optional<Preset> preset = QFileInfo(options.preset).isFile()
                                             ? PresetStore::readFile(options.preset, error)
                                             : PresetStore().load(options.preset, error);
    if (preset)
        options.loadedPreset = std::make_shared<const Preset>(*preset);
    return bool(preset);
}

int RenderCommand::run(const QStringList &arguments)
{
    // The option list of the manual page, which the build reads from here so that it is the help's;
    // not for users, so the help does not list it.
    if (arguments == QStringList{QStringLiteral("--help-man")}) {
        print(stdout, RenderOptions::manualText());
        return Success;
    }
    QString error;
    const std::optional<RenderOptions> parsed = RenderOptions::parse(arguments, &error);
    if (!parsed) {
        print(stderr, QStringLiteral("vellumo render: %1\nTry 'vellumo render --help'.\n").arg(error));
        return BadOptions;
    }
    RenderOptions loaded = *parsed;
    // Only read from here on, and by several threads at once: a const view keeps QList's operator[]
    // from detaching the lists they share.
    const RenderOptions &options = loaded;
    if (options.help) {
        print(stdout, RenderOptions::helpText());
        return Success;
    }
    if (options.listFilters) {
        for (const ColorMatrixFilter &f : PhotoFilters::filterItems())
            print(stdout, f.name + QLatin1Char('\n'));
        return Success;
    }
    if (options.listDevices) {
        for (const Device &d : DeviceCatalogue::devices())
            print(stdout, QStringLiteral("%1\t%2\t%3\t%4x%5 @%6\n")
                              .arg(d.key, d.name, DeviceCatalogue::groupName(d.group))
                              .arg(d.logicalSize.width())
                              .arg(d.logicalSize.height())
                              .arg(d.pixelRatio));
        return Success;
    }

    // Fonts (the watermark) need a GUI application; no window is ever shown. Qt's own remarks about the
    // session (no runtime directory and the like) are not for this command's user.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariable("VELLUMO_LOG") != QLatin1String("1"))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                print(stderr, message + QLatin1Char('\n'));
        });
    // Qt's own event loop rather than GLib's: GLib ends the process when an allocation fails, and this
    // command says that memory ran out instead.
    qputenv("QT_NO_GLIB", "1");
    int argc = 1;
    char name[] = "vellumo";
    char *argv[] = {name, nullptr};
    MemoryBudget::fitArenasToLimits();
    MemoryBudget::keepFreedForReuse();
    QGuiApplication app(argc, argv);
    const MemoryBudget::Threads pool = MemoryBudget::startThreadPool();
    // A pool that could not start a thread it asked for waits for it for ever when the program ends:
    // the files are written by then, so the process ends without that wait.
    const auto end = [&pool](int code) {
        if (pool.refused) {
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(code);
        }
        return code;
    };
    if (pool.started == 0) {
        print(stderr, QStringLiteral("vellumo render: out of memory: no thread could be started\n"));
        return end(BadOutput);
    }

    if (!loadPreset(loaded, &error)) {
        print(stderr, QStringLiteral("vellumo render: preset: %1\n").arg(error));
        return end(BadInput);
    }

    const bool several = options.inputs.size() > 1;
    const bool toDirectory =
        isDirectory(options.output) || options.output.endsWith(QLatin1Char('/')) || several;
    if (toDirectory && !LocalFiles::makeFolder(options.output, LocalFiles::Access::Shared)) {
        print(stderr, QStringLiteral("vellumo render: cannot create the directory %1\n").arg(options.output));
        return end(BadOutput);
    }
    const QStringList outputs = outputPathsFor(options.inputs, options.output, toDirectory);

    // Pictures every render shares are loaded once.
    // The built-in photo decodes on another core while the first input decodes.
    std::shared_future<QImage> builtIn;
    if (options.background == RenderOptions::Background::BuiltInPhoto ||
        options.background == RenderOptions::Background::Auto) {
        const int index = options.background == RenderOptions::Background::Auto ? 0 : options.photo - 1;
        const QString url = BgUnsplashPhotosDefaultItems::items()
                                .at(index)
                                .toMap()
                                .value(QStringLiteral("regular"))
                                .toString();
        try {
            builtIn = std::async(std::launch::async, [url] { return loadResource(url); }).share();
        } catch (const std::system_error &) {
            // No thread to spare: it loads when it is first asked for.
            builtIn = std::async(std::launch::deferred, [url] { return loadResource(url); }).share();
        }
    }
    const PictureSource builtInSource = [builtIn] { return builtIn.valid() ? builtIn.get() : QImage(); };
    QImage picture;
    if (options.background == RenderOptions::Background::Picture) {
        QByteArray bytes;
        if (!LocalFiles::readRegularFile(options.picture, FileUtils::maxPictureFileBytes, &bytes, &error)) {
            print(stderr, QStringLiteral("vellumo render: background: %1\n").arg(error));
            return end(BadInput);
        }
        const ImportService::Decoded decoded = ImportService::decode(bytes);
        if (!decoded.error.isEmpty()) {
            print(stderr, QStringLiteral("vellumo render: background %1 is not a picture: %2\n")
                              .arg(options.picture, decoded.error));
            return end(BadInput);
        }
        picture = decoded.image;
    }
    AnnotationList annotations;
    if (!options.annotations.isEmpty()) {
        QByteArray json;
        std::optional<AnnotationList> read;
        if (LocalFiles::readRegularFile(options.annotations, maxAnnotationFileBytes, &json, &error))
            read = AnnotationJson::read(json, &error);
        if (!read) {
            print(stderr,
                  QStringLiteral("vellumo render: annotations %1: %2\n").arg(options.annotations, error));
            return end(BadInput);
        }
        annotations = *read;
        // Text in the text tool's default family needs the bundled face; other families are the system's.
        QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Vellumo/assets/fonts/Actor-Regular.ttf"));
    }
    const QString watermark = ConfigDefaults::builtIn().app.watermark;

    const int total = int(options.inputs.size());
    const int processors = std::max(1, QThread::idealThreadCount());
    const int workers = std::clamp(options.jobs > 0 ? options.jobs : processors, 1, total);
    // With fewer images than processors, each encoder uses the processors left over.
    const int encoderThreads = std::max(1, processors / workers);
    std::atomic<int> next{0};
    std::mutex mutex;
    int done = 0;
    int code = Success;
    // On a terminal the progress is one line rewritten in place; otherwise one line per picture.
    const bool terminal = isatty(STDERR_FILENO);
    auto report = [&](const QString &input, const Result &result) {
        std::lock_guard<std::mutex> lock(mutex);
        ++done;
        if (result.code != Success) {
            print(stderr,
                  QStringLiteral("%1vellumo render: %2\n").arg(terminal ? "\r\x1b[K" : "", result.message));
            if (result.code > code)
                code = result.code;
        }
        const QString line =
            QStringLiteral("%1 %2/%3 %4")
                .arg(result.code == Success ? QStringLiteral("rendered") : QStringLiteral("failed"))
                .arg(done)
                .arg(total)
                .arg(QFileInfo(input).fileName());
        print(stderr, terminal ? QStringLiteral("\r\x1b[K") + line : line + QLatin1Char('\n'));
    };
    auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            const QString &input = options.inputs[i];
            try {
                Result result;
                try {
                    result = renderOne(input, outputs[i], options, builtInSource, picture, watermark,
                                       encoderThreads, annotations);
                } catch (const std::bad_alloc &) {
                    result = {BadOutput, input + QStringLiteral(": out of memory")};
                }
                report(input, result);
            } catch (const std::bad_alloc &) {
                // Not even the message could be made: a fixed one, written without allocating.
                std::lock_guard<std::mutex> lock(mutex);
                static const char message[] = "vellumo render: out of memory\n";
                [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
                code = std::max<int>(code, BadOutput);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t) {
        // A thread the system refuses (no memory for its stack, too many threads) leaves its inputs to
        // the others.
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &t : threads)
        t.join();
    if (terminal)
        print(stderr, QStringLiteral("\n"));
    return end(code);
}

} // namespace vellumo
