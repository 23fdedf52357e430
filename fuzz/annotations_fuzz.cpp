// libFuzzer target over the drawing reader (the --annotations file and a project's drawings): a list of
// objects or a reason for any bytes; a list that was read writes out to JSON that reads back to the same
// JSON, and its strokes and shapes have geometry and paint on a small picture without fault.

#include "annotations/AnnotationJson.h"
#include "annotations/AnnotationPainter.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vellumo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<AnnotationList> objects = AnnotationJson::read(json, &error);
    if (!objects) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = AnnotationJson::write(*objects);
    const std::optional<AnnotationList> again = AnnotationJson::read(written, &error);
    if (!again || AnnotationJson::write(*again) != written)
        std::abort();
    // Text needs the font database of a GUI application; strokes and shapes do not. Small lists only,
    // so that each input stays quick.
    qsizetype points = 0;
    for (const Annotation &a : *objects)
        points += a.points.size();
    if (points > 2000)
        return 0;
    QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.scale(0.05, 0.05);
    for (const Annotation &a : *objects) {
        if (a.kind == AnnotationKind::Text)
            continue;
        AnnotationGeometry::hits(a, QPointF(10, 10), 4);
        AnnotationPainter::paint(painter, a);
    }
    return 0;
}
