/*
 * Holds the design being edited and turns changes to it into signals. setDesign swaps in a whole
 * design, emits the signals of the fields that differ, and leaves the derived flags and the
 * closing designChanged to afterChange. Drawings are carried along when a change moves the image
 * under them. The decoded media picture is cached beside the design, keyed by its byte buffer, and
 * joins the design only in the copy that snapshot returns.
 */
#include "EditorController.h"

#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "render/ImageGroupLayout.h"

#include <QMetaProperty>

#include <utility>

#include <cmath>

namespace vellumo {

namespace {
// When the image lies elsewhere in `after` than in `before`, carries `after`'s drawings the same way and
// returns the move; nothing when the image stayed where it was.
std::optional<QTransform> carryDrawings(const Design &before, Design &after)
{
    // An identity move counts as no move, so callers can take an empty result to mean that no
    // drawing signals are due.
    const std::optional<QTransform> move = ImageGroupLayout::imageMove(before, after);
    if (!move || move->isIdentity())
        return std::nullopt;
    for (Annotation &a : after.annotations)
        a = AnnotationGeometry::moved(a, *move);
    return move;
}

QVariantList colorList(const QList<QColor> &colors)
{
    QVariantList list;
    for (const QColor &c : colors)
        list.append(c);
    return list;
}

// The same decoded picture for as long as the same bytes are held.
QImage decodeCached(const QByteArray &bytes, QByteArray &cachedBytes, QImage &cachedImage)
{
    if (bytes.isEmpty())
        return {};
    // Compares address and size, not content, which is cheap for large pictures. Copies of a
    // QByteArray share one buffer, and the copy kept here holds that buffer alive, so its address
    // cannot be reused for other bytes. Equal bytes in a different buffer are simply decoded
    // again.
    if (bytes.constData() != cachedBytes.constData() || bytes.size() != cachedBytes.size()) {
        cachedBytes = bytes;
        // Bytes that cannot be decoded give a null image, which is cached too, so the failed
        // decoding is not repeated at each call.
        cachedImage = QImage::fromData(bytes);
    }
    return cachedImage;
}
} // namespace

EditorController::EditorController(QObject *parent)
    : QObject(parent)
    , m_session(new EditorSession(this))
    , m_derived(derived())
{
}

EditorController::~EditorController() = default;

EditorController *EditorController::to()
{
    return ServiceRegistry::instance().get<EditorController>();
}

QVariantMap EditorController::linearGradientMap() const
{
    return {{QStringLiteral("colors"), colorList(m_design.linearGradient.colors)},
            {QStringLiteral("begin"), m_design.linearGradient.begin},
            {QStringLiteral("end"), m_design.linearGradient.end}};
}

QVariantMap EditorController::radialGradientMap() const
{
    return {{QStringLiteral("colors"), colorList(m_design.radialGradient.colors)},
            {QStringLiteral("center"), m_design.radialGradient.center},
            {QStringLiteral("radius"), m_design.radialGradient.radius}};
}

EditorController::Derived EditorController::derived() const
{
    return {hasMedia(), hasBackground(), isReady(), isFileBackground(), isUrlBackground()};
}

void EditorController::afterChange()
{
    const Derived now = derived();
    // The new flags are stored before any signal goes out, so a slot that changes the design again
    // compares with current values and does not report the same flip twice.
    const Derived before = std::exchange(m_derived, now);
    if (now.hasMedia != before.hasMedia)
        emit hasMediaChanged();
    if (now.hasBackground != before.hasBackground)
        emit hasBackgroundChanged();
    if (now.isReady != before.isReady)
        emit isReadyChanged();
    if (now.isFileBackground != before.isFileBackground)
        emit isFileBackgroundChanged();
    if (now.isUrlBackground != before.isUrlBackground)
        emit isUrlBackgroundChanged();
    emit designChanged();
}

void EditorController::setDesign(const Design &design)
{
    Design next = design;
    // Decoded pictures belong to snapshots, not to the held design; they are dropped before the
    // comparison so that they cannot make two designs differ.
    next.pictures = {};
    if (next == m_design)
        return;
    // The fields that change are found through their properties (every design field but the drawn
    // objects is one, with its notify signal), so that no second list of the fields is needed here. The
    // derived values are left to afterChange.
    bool drawingsChanged = !(next.annotations == m_design.annotations);
    // The same drawings on the same image in another place (a preset applied, a layout field among
    // others): they follow the image. A design that brings its own drawings (an opened project, a step
    // back in a history) keeps them as they are.
    std::optional<QTransform> move;
    if (!drawingsChanged && !next.annotations.isEmpty()) {
        // Must run while m_design is still the old design, as the move is measured between the
        // two.
        move = carryDrawings(m_design, next);
        drawingsChanged = move.has_value();
    }
    const QMetaObject *meta = metaObject();
    QList<QMetaProperty> fields;
    QVariantList before;
    // Starting at propertyOffset leaves out the properties inherited from QObject.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // The two gradient maps cannot be written as properties, yet they are design fields, so
        // they are let through by their signals. Other read-only properties are skipped.
        const bool gradient =
            p.notifySignal() == QMetaMethod::fromSignal(&EditorController::linearGradientChanged) ||
            p.notifySignal() == QMetaMethod::fromSignal(&EditorController::radialGradientChanged);
        if (!p.hasNotifySignal() || (!p.isWritable() && !gradient))
            continue;
        fields.append(p);
        before.append(p.read(this));
    }
    // The whole design is in place before the first signal, so a slot that reads other fields
    // never sees a mix of old and new.
    m_design = std::move(next);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].read(this) != before[i])
            fields[i].notifySignal().invoke(this, Qt::DirectConnection);
    }
    if (move)
        emit drawingsMoved(*move);
    if (drawingsChanged)
        emit annotationsChanged();
    afterChange();
}

// For a change already made in m_design, with `before` as the design from before it. It does not
// emit designChanged, which is left to the caller.
void EditorController::followImage(const Design &before)
{
    const std::optional<QTransform> move = carryDrawings(before, m_design);
    if (!move)
        return;
    emit drawingsMoved(*move);
    emit annotationsChanged();
}

void EditorController::reset()
{
    // Goes out while the old design is still held, so listeners can still read it.
    emit aboutToReset();
    Design fresh;
    fresh.watermarkText = m_configuredWatermarkText;
    setDesign(fresh);
    m_session->reset();
    // Comes after the session's reset, so that the size fields end up showing the fresh canvas. It
    // also runs when setDesign returned early because the design was already fresh.
    updateDimensionFields();
    AnalyticsEvents::logEvent(QStringLiteral("reset"));
}

void EditorController::applyGradient()
{
    const QList<QColor> colors = m_design.gradientColors;
    if (colors.isEmpty()) {
        m_console.error(QStringLiteral("no colors set"));
        return;
    }
    // The first and last entries are the ends: none gives bottomLeft to topRight, a single one
    // serves as both, and those between are ignored.
    const QList<QPointF> &ends = m_design.linearAlignment;
    assign(&Design::linearGradient,
           LinearGradientSpec{colors, ends.value(0, Alignment::bottomLeft),
                              ends.isEmpty() ? Alignment::topRight : ends.last()},
           &EditorController::linearGradientChanged);
    // Both gradients are rebuilt whichever type is selected. The radius is scaled down by 50, so a
    // radialRadius of 25 becomes 0.5.
    assign(&Design::radialGradient,
           RadialGradientSpec{colors, m_design.radialCenter, m_design.radialRadius / 50.0},
           &EditorController::radialGradientChanged);
    setBackgroundType(BackgroundType::Gradient);
    m_console.info(QStringLiteral("apply: ") + nameOf(m_design.gradientType));
}

void EditorController::resizeCanvas(const QSizeF &size, double width)
{
    QSizeF next;
    // Only when both numbers exceed 16 are they a size in themselves: 1080 x 1350 is taken as it
    // is, while 16 x 9 is a ratio and with a width of 800 gives 800 x 450. 0 x 0 returns to the
    // size of the media.
    if (size.width() > 16 && size.height() > 16) {
        next = size;
    } else if (size.width() == 0 && size.height() == 0) {
        next = m_design.mediaSize;
    } else {
        // A ratio keeps the width the user sees and derives the height from it.
        const double ratio = size.height() != 0 ? size.width() / size.height() : 0;
        if (!std::isfinite(width)) {
            m_console.error(QStringLiteral("resize: width is not a number: %1").arg(width));
            return;
        }
        // Written as a negation so that NaN is refused too; a height of 0 arrives here as ratio 0
        // and is refused as well.
        if (!(ratio > 0) || !std::isfinite(ratio)) {
            m_console.error(
                QStringLiteral("resize: not a ratio: %1 : %2").arg(size.width()).arg(size.height()));
            return;
        }
        next = QSizeF(width, width / ratio);
    }
    setCanvasSize(next);
    updateDimensionFields();
    m_session->setCanvasSizeError(QString());
}

void EditorController::updateDimensionFields()
{
    const QSizeF &size = m_design.canvasSize;
    // The fields show whole numbers with the fraction cut off, so a height of 450.9 reads 450
    // while the canvas keeps 450.9.
    m_session->setCanvasWidthController(QString::number(static_cast<qint64>(std::trunc(size.width()))));
    m_session->setCanvasHeightController(QString::number(static_cast<qint64>(std::trunc(size.height()))));
}

void EditorController::setConfiguredWatermarkText(const QString &text)
{
    m_configuredWatermarkText = text;
    setWatermarkText(text);
}

void EditorController::setPictureSource(PictureSource source)
{
    m_pictureSource = std::move(source);
    // The design is the same, but a snapshot taken now may hold another background, so listeners
    // are told to look again.
    emit designChanged();
}

void EditorController::pictureArrived()
{
    emit designChanged();
}

QImage EditorController::mediaImage() const
{
    return decodeCached(m_design.mediaBytes, m_decodedMediaBytes, m_decodedMedia);
}

QImage EditorController::decodedMediaIfReady() const
{
    // Makes the same buffer test as decodeCached but never decodes: a null image means the current
    // media is not in the cache.
    const QByteArray &bytes = m_design.mediaBytes;
    const bool held = !bytes.isEmpty() && bytes.constData() == m_decodedMediaBytes.constData() &&
                      bytes.size() == m_decodedMediaBytes.size();
    return held ? m_decodedMedia : QImage();
}

void EditorController::setDecodedMedia(const QByteArray &bytes, const QImage &image)
{
    // The image must be the decoded form of these bytes. It is found again only if the design
    // holds this same buffer, not an equal copy.
    m_decodedMediaBytes = bytes;
    m_decodedMedia = image;
}

Design EditorController::snapshot() const
{
    Design d = m_design;
    // May decode the media here, on the calling thread, if the cache does not hold it yet.
    d.pictures.media = hasMedia() ? mediaImage() : QImage();
    // The source is asked only for a file or URL background.
    if (m_pictureSource &&
        (m_design.backgroundType == BackgroundType::File || m_design.backgroundType == BackgroundType::Url))
        d.pictures.background = m_pictureSource(m_design);
    return d;
}

} // namespace vellumo
