/*
 * Links a QML item to an AnnotationLayer in both directions. Mouse positions are converted by
 * toCanvas() and handed to the layer together with keys and committed text; the layer's signals
 * come back as repaints, and through layerUpdated() also as focus and input method changes.
 * pixel() is the one scale factor that input, painting and the caret rectangle share, so they stay
 * aligned. editedText() decides whether a caret is drawn and whether the input method is served,
 * while m_preedit holds text the layer has not received yet.
 */
#include "AnnotationLayerItem.h"

#include "annotations/AnnotationPainter.h"
#include "app/annotations/AnnotationControlsController.h"
#include "core/ServiceRegistry.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>

namespace vellumo {

namespace {
// How far text being composed reaches on the canvas, in the text's own size.
double composedWidth(const Annotation &text, const QString &composing)
{
    // The font's pixel size can differ from the text's size, so measured widths are scaled: an
    // advance of 300 at pixel size 100 is 60 for a text of size 20. The font must be sized in
    // pixels, as pixelSize() is -1 for one sized in points.
    const QFont font = AnnotationGeometry::font(text.textStyle);
    return QFontMetricsF(font).horizontalAdvance(composing) * text.textStyle.size / font.pixelSize();
}
} // namespace

AnnotationLayerItem::AnnotationLayerItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Matches m_active starting as false; updateInput() turns the button and hover events on.
    setAcceptedMouseButtons(Qt::NoButton);
    setActiveFocusOnTab(false);
}

void AnnotationLayerItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Waits until QML has set the initial properties, so a layer given there is kept and the
    // controller's is only the fallback.
    if (!m_layer) {
        if (auto *controller = ServiceRegistry::instance().find<AnnotationControlsController>())
            setDrawingLayer(controller->painter());
    }
}

void AnnotationLayerItem::setDrawingLayer(AnnotationLayer *layer)
{
    if (m_layer == layer)
        return;
    // The old layer must be disconnected first, or its signals would go on driving this item.
    // Disconnecting an empty connection, as on the first call, does nothing.
    disconnect(m_overlayConnection);
    disconnect(m_changedConnection);
    m_layer = layer;
    if (m_layer) {
        // An overlay change needs only a repaint; a change of the objects can also start or end
        // text editing, so it goes through layerUpdated().
        m_overlayConnection = connect(m_layer, &AnnotationLayer::overlayChanged, this, [this] { update(); });
        m_changedConnection =
            connect(m_layer, &AnnotationLayer::changed, this, &AnnotationLayerItem::layerUpdated);
    }
    emit drawingLayerChanged();
    update();
}

void AnnotationLayerItem::setCanvasSize(const QSizeF &size)
{
    if (m_canvasSize == size)
        return;
    m_canvasSize = size;
    emit canvasSizeChanged();
    update();
}

void AnnotationLayerItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateInput();
    emit activeChanged();
    update();
}

void AnnotationLayerItem::updateInput()
{
    setAcceptedMouseButtons(m_active ? Qt::LeftButton : Qt::NoButton);
    setAcceptHoverEvents(m_active);
    // Going inactive drops a gesture in progress and closes the text being edited. m_active is
    // already false here, so a change signal raised by these calls cannot make layerUpdated() take
    // the focus back.
    if (!m_active && m_layer) {
        m_layer->cancel();
        m_layer->endTextEditing();
    }
    if (!m_active)
        unsetCursor();
    updateInputMethod();
}

void AnnotationLayerItem::layerUpdated()
{
    // Typing goes to the text being edited: the layer takes the keyboard while it edits.
    if (m_active && m_layer && m_layer->isEditingText() && !hasActiveFocus())
        forceActiveFocus(Qt::OtherFocusReason);
    updateInputMethod();
    update();
}

double AnnotationLayerItem::pixel() const
{
    // A canvas 1000 wide shown 500 wide gives 2, so the item point (100, 50) is (200, 100) on the
    // canvas. Only widths are compared, which relies on the item keeping the canvas's proportions.
    // Before either has a width the factor is 1, which avoids a division by zero.
    return width() > 0 && m_canvasSize.width() > 0 ? m_canvasSize.width() / width() : 1.0;
}

QPointF AnnotationLayerItem::toCanvas(QPointF point) const
{
    return point * pixel();
}

void AnnotationLayerItem::paint(QPainter *painter)
{
    if (!m_layer || !m_active || width() <= 0)
        return;
    const double px = pixel();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // From here on everything is drawn in canvas coordinates. The cosmetic pens below keep their
    // line width on screen whatever this scale is.
    painter->scale(1 / px, 1 / px);
    if (const std::optional<Annotation> &draft = m_layer->draft())
        AnnotationPainter::paint(*painter, *draft);

    const QColor accent(0x21, 0x96, 0xF3);
    // The centre lines that hold an object being moved.
    QPen guide(QColor(0xFF, 0x40, 0x81), 1);
    guide.setCosmetic(true);
    guide.setStyle(Qt::DashLine);
    painter->setPen(guide);
    if (m_layer->snappedX())
        painter->drawLine(QPointF(m_canvasSize.width() / 2, 0),
                          QPointF(m_canvasSize.width() / 2, m_canvasSize.height()));
    if (m_layer->snappedY())
        painter->drawLine(QPointF(0, m_canvasSize.height() / 2),
                          QPointF(m_canvasSize.width(), m_canvasSize.height() / 2));

    // Without a selection frame the painting ends here, so the caret and composed text are not
    // drawn either.
    const std::optional<AnnotationLayer::Frame> frame = m_layer->selectionFrame(px);
    if (!frame)
        return;
    QPen outline(accent, 1.5);
    outline.setCosmetic(true);
    painter->setPen(outline);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(frame->outline);
    painter->drawLine(frame->rotateStem, frame->rotateHandle);
    painter->setBrush(Qt::white);
    // Multiplying by px cancels the painter's 1/px scale, so handles keep the same size on screen
    // at every zoom.
    const double r = AnnotationLayer::handleRadius * px;
    for (const QPointF &corner : frame->scaleHandles)
        painter->drawEllipse(corner, r, r);
    painter->setBrush(accent);
    painter->drawEllipse(frame->rotateHandle, r, r);

    // The caret after the last letter of the text being edited, and what an input method composes.
    if (const std::optional<Annotation> edited = editedText()) {
        const QTransform m = AnnotationGeometry::matrix(*edited);
        const QLineF line = caret(*edited);
        if (!m_preedit.isEmpty()) {
            const QFont font = AnnotationGeometry::font(edited->textStyle);
            const double factor = edited->textStyle.size / font.pixelSize();
            painter->save();
            // Transforms apply from left to right: font size to text size, then to the top of the
            // caret, then the object's own matrix, then the canvas-to-item scale already on the
            // painter.
            painter->setTransform(QTransform::fromScale(factor, factor) *
                                  QTransform::fromTranslate(line.p1().x(), line.p1().y()) * m *
                                  painter->transform());
            QFont composing = font;
            composing.setUnderline(true);
            painter->setFont(composing);
            painter->setPen(edited->textStyle.color);
            // drawText() places the baseline, so the ascent moves the top of the letters to the
            // top of the caret.
            painter->drawText(QPointF(0, QFontMetricsF(font).ascent()), m_preedit);
            painter->restore();
        }
        QPen pen(edited->textStyle.color, 2);
        pen.setCosmetic(true);
        painter->setPen(pen);
        // The caret stands behind the composed text. The shift is made before mapping through the
        // matrix, so it follows the direction of a rotated text.
        const QPointF shift(m_preedit.isEmpty() ? 0.0 : composedWidth(*edited, m_preedit), 0);
        painter->drawLine(m.map(line.p1() + shift), m.map(line.p2() + shift));
    }
}

std::optional<Annotation> AnnotationLayerItem::editedText() const
{
    // Asked at every change of the layer and every paint: the selected object (a stroke may hold
    // thousands of points) is copied only while a text is being edited.
    if (!m_layer || !m_active || !m_layer->isEditingText())
        return std::nullopt;
    const std::optional<Annotation> edited = m_layer->selected();
    // caret() reads the first point, so a text without points must not get past this check.
    if (!edited || edited->id != m_layer->editingId() || edited->points.isEmpty())
        return std::nullopt;
    return edited;
}

QLineF AnnotationLayerItem::caret(const Annotation &text) const
{
    const QFont font = AnnotationGeometry::font(text.textStyle);
    const QFontMetricsF metrics(font);
    const double factor = text.textStyle.size / font.pixelSize();
    // split() keeps empty parts, so there is at least one line, even for an empty text, and a
    // trailing line break puts the caret at the start of the next line. For "ab\ncd" the caret is
    // the width of "cd" to the right and one line spacing down.
    const QStringList lines = text.text.split(QLatin1Char('\n'));
    const QPointF top =
        text.points.front() + QPointF(metrics.horizontalAdvance(lines.back()) * factor,
                                      metrics.lineSpacing() * factor * double(lines.size() - 1));
    return {top, top + QPointF(0, metrics.lineSpacing() * factor)};
}

void AnnotationLayerItem::updateInputMethod()
{
    // Composed text belongs to the text being edited and is dropped as soon as editing ends.
    const bool editing = editedText().has_value();
    if (!editing)
        m_preedit.clear();
    if (bool(flags() & ItemAcceptsInputMethod) != editing)
        setFlag(ItemAcceptsInputMethod, editing);
    // The application's input method queries the focus object, so a request from here makes sense
    // only while this item has the focus.
    if (hasActiveFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                               Qt::ImCursorPosition);
}

void AnnotationLayerItem::inputMethodEvent(QInputMethodEvent *event)
{
    if (!editedText()) {
        event->ignore();
        return;
    }
    // One event can carry both strings. The committed text goes in first, so the new composed text
    // is drawn after it; an empty preedit string clears what was shown.
    if (!event->commitString().isEmpty())
        m_layer->insertText(event->commitString());
    m_preedit = event->preeditString();
    event->accept();
    update();
}

QVariant AnnotationLayerItem::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const std::optional<Annotation> edited = editedText();
    switch (query) {
    case Qt::ImEnabled:
        return edited.has_value();
    case Qt::ImCursorRectangle: {
        if (!edited)
            return QRectF();
        // Where the input method places its candidate list: under the caret, in item pixels.
        const QLineF line = AnnotationGeometry::matrix(*edited).map(caret(*edited));
        // A canvas line from (200, 100) to (200, 148) with px 2 becomes x 100, y 50 to 74, then
        // widened to x 99 to 101, as an upright caret has no width. Normalizing covers rotated
        // text, whose line may run upwards or to the left.
        const double px = pixel();
        return QRectF(line.p1() / px, line.p2() / px).normalized().adjusted(-1, 0, 1, 0);
    }
    case Qt::ImSurroundingText:
        // Only the last line is reported, and the position counts within it: "ab\ncde" gives "cde"
        // and 3. Cursor and anchor are equal, meaning no selection.
        return edited ? edited->text.split(QLatin1Char('\n')).back() : QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return edited ? int(edited->text.split(QLatin1Char('\n')).back().size()) : 0;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void AnnotationLayerItem::mousePressEvent(QMouseEvent *event)
{
    // An ignored press is offered to the items underneath.
    if (!m_active || !m_layer || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taking the focus brings the key events that follow to this item.
    forceActiveFocus(Qt::MouseFocusReason);
    m_layer->press(toCanvas(event->position()), pixel());
    event->accept();
}

void AnnotationLayerItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_layer)
        m_layer->move(toCanvas(event->position()));
    event->accept();
}

void AnnotationLayerItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_layer && m_layer->isPointerActive())
        m_layer->release(toCanvas(event->position()));
    event->accept();
}

void AnnotationLayerItem::mouseUngrabEvent()
{
    // When the grab is taken away no release will arrive, so the gesture is cancelled here instead
    // of staying open.
    if (m_layer)
        m_layer->cancel();
}

void AnnotationLayerItem::hoverMoveEvent(QHoverEvent *event)
{
    if (!m_layer)
        return;
    const AnnotationLayerSettings &s = m_layer->settings();
    // With a drawing tool chosen the cross is shown everywhere, over handles too; handleAt() is
    // asked only without one.
    if (s.freestyleMode != AnnotationLayerSettings::FreestyleMode::None || s.shapeTool) {
        setCursor(Qt::CrossCursor);
        return;
    }
    switch (m_layer->handleAt(toCanvas(event->position()), pixel())) {
    case AnnotationLayer::Handle::Move:
        setCursor(Qt::SizeAllCursor);
        break;
    case AnnotationLayer::Handle::Scale:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case AnnotationLayer::Handle::Rotate:
        setCursor(Qt::PointingHandCursor);
        break;
    case AnnotationLayer::Handle::None:
        unsetCursor();
        break;
    }
}

void AnnotationLayerItem::keyPressEvent(QKeyEvent *event)
{
    // Keys the layer does not use are ignored, so they travel on to the parent items.
    if (m_active && m_layer && m_layer->handleKey(event->key(), event->modifiers(), event->text()))
        event->accept();
    else
        event->ignore();
}

} // namespace vellumo
