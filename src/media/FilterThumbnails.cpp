/*
 * Turns the editor's current picture into a list of small filtered images on a worker thread. Each
 * change of the media bytes starts a new job, whose future replaces the previous one in a
 * mutex-guarded store under the next generation number. The job shrinks the picture before
 * filtering, so the filters work on few pixels even for a large import. A picture that cannot be
 * decoded ends as an empty list, as does a request for a replaced generation.
 */
#include "FilterThumbnails.h"

#include "design/EditorController.h"
#include "render/ColorMatrix.h"
#include "render/PhotoFilters.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace vellumo {

QString FilterThumbnails::samplePath()
{
    return QStringLiteral(":/vellumo/media/filters/sample.jpg");
}

QFuture<QList<QImage>> FilterThumbnails::Store::thumbnails(int generation) const
{
    // The lock covers only handing out the future, not the work behind it, so a slow job does not
    // block put().
    QMutexLocker lock(&m_mutex);
    if (generation == m_generation)
        return m_future;
    // Already finished, so a caller that waits on a stale number returns at once instead of
    // hanging.
    return QtFuture::makeReadyFuture(QList<QImage>());
}

void FilterThumbnails::Store::put(int generation, const QFuture<QList<QImage>> &future)
{
    QMutexLocker lock(&m_mutex);
    m_generation = generation;
    m_future = future;
}

FilterThumbnails::FilterThumbnails(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    connect(m_editor, &EditorController::mediaBytesChanged, this, &FilterThumbnails::restart);
    m_store->put(m_generation, QtConcurrent::run(&FilterThumbnails::make, m_editor->mediaBytes()));
}

QStringList FilterThumbnails::names() const
{
    QStringList list;
    for (const ColorMatrixFilter &filter : PhotoFilters::filterItems())
        list.append(filter.name);
    return list;
}

void FilterThumbnails::restart()
{
    ++m_generation;
    // An import has already decoded the picture: the worker only scales it down and filters it.
    // Otherwise (bytes set by other means) it decodes them itself, at reduced size where it can.
    const QImage decoded = m_editor->decodedMediaIfReady();
    // The bytes or the image are fetched here and passed to the job as arguments, so the worker
    // does not touch the editor. The future is stored before the signal below, so a listener
    // asking for the new generation finds it.
    m_store->put(m_generation, decoded.isNull()
                                   ? QtConcurrent::run(&FilterThumbnails::make, m_editor->mediaBytes())
                                   : QtConcurrent::run(&FilterThumbnails::makeFrom, decoded));
    emit generationChanged();
}

QImage FilterThumbnails::coverDownscale(const QImage &image, const QSize &box)
{
    if (image.isNull() || box.isEmpty())
        return image;
    // The larger ratio makes both sides reach the box: 4000 x 3000 into 160 x 100 gives max(0.04,
    // 0.033) = 0.04, hence 160 x 120.
    const double scale = std::max(double(box.width()) / image.width(), double(box.height()) / image.height());
    if (scale >= 1)
        return image;
    const QSize size(std::max(1, int(std::lround(image.width() * scale))),
                     std::max(1, int(std::lround(image.height() * scale))));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QList<QImage> FilterThumbnails::filtered(const QImage &small)
{
    QList<QImage> images;
    const QImage base = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const ColorMatrixFilter &filter : PhotoFilters::filterItems()) {
        // The matrix is applied in place, so each filter needs its own copy; otherwise the effects
        // would add up from one filter to the next.
        QImage copy = base.copy();
        ColorMatrices::apply(copy, filter.matrix);
        images.append(copy);
    }
    return images;
}

QList<QImage> FilterThumbnails::makeFrom(const QImage &image)
{
    const QImage small = coverDownscale(image, thumbnailSize);
    if (small.isNull())
        return {};
    return filtered(small);
}

QList<QImage> FilterThumbnails::make(const QByteArray &bytes)
{
    QImage small;
    if (bytes.isEmpty()) {
        small = QImage(samplePath());
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        // Formats that can decode at a reduced size (JPEG) do so; the others are decoded whole and
        // scaled once here.
        const QSize full = reader.size();
        if (full.isValid() && !full.isEmpty()) {
            const double scale = std::max(double(thumbnailSize.width()) / full.width(),
                                          double(thumbnailSize.height()) / full.height());
            if (scale < 1 && reader.supportsOption(QImageIOHandler::ScaledSize))
                reader.setScaledSize(QSize(std::max(1, int(std::lround(full.width() * scale))),
                                           std::max(1, int(std::lround(full.height() * scale)))));
        }
        // Finishes the reduction for formats that ignored the scaled size; a failed read passes
        // through as a null image and is caught below.
        small = coverDownscale(reader.read(), thumbnailSize);
    }
    if (small.isNull())
        return {};
    return filtered(small);
}

} // namespace vellumo
