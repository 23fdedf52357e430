// Writes the seed corpora of the project, preset and drawing fuzz targets: projects (with and without an
// image, an uploaded background and drawings of every kind), presets of every background kind, and
// drawing files of every kind of object.
// Usage: make_design_seeds OUTPUT_DIRECTORY   (writes OUTPUT/project, OUTPUT/preset, OUTPUT/annotations)

#include "DesignFuzz.h"

#include "annotations/AnnotationJson.h"
#include "design/Preset.h"
#include "design/ProjectFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

using namespace vellumo;

namespace {

// Yields the bytes of a whole PNG file, not raw pixels, since a design keeps its pictures as
// encoded files.
QByteArray png(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Makes one object of each kind, with ids 1 to 7 in the order of the array. Both the styled design
// and the every-kind drawing file use this list.
AnnotationList drawings()
{
    AnnotationList list;
    const AnnotationKind kinds[] = {
        AnnotationKind::Freehand,  AnnotationKind::Line, AnnotationKind::Arrow, AnnotationKind::DoubleArrow,
        AnnotationKind::Rectangle, AnnotationKind::Oval, AnnotationKind::Text};
    quint64 id = 0;
    for (const AnnotationKind kind : kinds) {
        Annotation a;
        a.id = ++id;
        a.kind = kind;
        // Text has one point, its anchor; a freehand stroke has its whole trail; the other kinds
        // need only a start and an end.
        a.points = kind == AnnotationKind::Text ? QList<QPointF>{QPointF(5, 6)}
                   : kind == AnnotationKind::Freehand
                       ? QList<QPointF>{QPointF(1, 1), QPointF(30, 4), QPointF(12, 40), QPointF(44, 44)}
                       : QList<QPointF>{QPointF(3, 4), QPointF(50, 30)};
        // fromRgba keeps the 0x80 alpha, which QColor's plain QRgb constructor would drop. Only
        // the oval is filled, so the rectangle covers the unfilled closed shape.
        a.paint = {QColor::fromRgba(0x80FF5252), 6, kind == AnnotationKind::Oval};
        a.text = kind == AnnotationKind::Text ? QStringLiteral("Look\nhere") : QString();
        a.transform = {QPointF(2, -3), 0.3, 1.5};
        list.append(a);
    }
    return list;
}

// The order decides the file names, as main() numbers the designs from 1: an insertion in the
// middle renames the seeds after it.
QList<Design> designs()
{
    QList<Design> out;
    out.append(Design());
    Design styled;
    styled.mediaType = MediaType::File;
    styled.mediaBytes = png(4, 3, Qt::blue);
    // Given by hand, so it has to stay in step with the 4 by 3 picture above.
    styled.mediaSize = QSizeF(4, 3);
    styled.canvasSize = QSizeF(4, 3);
    styled.mediaScale = 70;
    styled.mediaTilt = QPointF(12, -5);
    styled.mediaQuarterTurns = 1;
    styled.shadowBlur = 40;
    styled.backgroundType = BackgroundType::File;
    styled.backgroundBytes = png(2, 2, Qt::green);
    styled.watermarkText = QStringLiteral("mark");
    styled.filter = QStringLiteral("Amaro");
    styled.annotations = drawings();
    out.append(styled);
    Design gradient;
    gradient.backgroundType = BackgroundType::Gradient;
    gradient.gradientType = GradientType::Radial;
    gradient.gradientColors = {QColor::fromRgba(0xFF112233), QColor::fromRgba(0xFF445566)};
    gradient.deviceFrameEnabled = true;
    out.append(gradient);
    Design photo;
    photo.backgroundType = BackgroundType::Url;
    photo.backgroundUrl = QStringLiteral("qrc:/photos/1.jpg");
    photo.backgroundRadius = 100;
    photo.backgroundBorderWidth = 100;
    out.append(photo);
    return out;
}

// The folder must exist already, as opening a file does not create it. A short write counts as
// failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_design_seeds OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Existing folders are fine here; one that cannot be made shows up below as a failed write.
    for (const char *sub : {"project", "preset", "annotations"})
        QDir().mkpath(out.filePath(QLatin1String(sub)));
    bool ok = true;
    int n = 0;
    for (const Design &d : designs()) {
        ++n;
        Project project;
        project.design = d;
        const QByteArray file = project.toBytes();
        // The project target strips the first byte as its flags. Each write() stands left of the
        // && so that one failure does not keep the remaining seeds from being written.
        ok = write(out.filePath(QStringLiteral("project/design-%1").arg(n)),
                   char(fuzz::FixChecksums) + file) &&
             ok;
        ok = write(out.filePath(QStringLiteral("project/design-%1-as-is").arg(n)), char(0) + file) && ok;
        // No flags byte here: the preset target reads its whole input as JSON.
        ok = write(out.filePath(QStringLiteral("preset/design-%1").arg(n)),
                   Preset::fromDesign(QStringLiteral("Preset %1").arg(n), d, std::nullopt).toJson()) &&
             ok;
    }
    ok = write(out.filePath(QStringLiteral("annotations/every-kind")), AnnotationJson::write(drawings())) &&
         ok;
    ok = write(out.filePath(QStringLiteral("annotations/empty")), "[]") && ok;
    return ok ? 0 : 1;
}
