#include "CanvasItem.h"

#include "core/ServiceRegistry.h"
#include "render/ImageGroupLayout.h"
#include "render/PhotoFilters.h"

#include <QPointingDevice>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellumo {

namespace {
// The design without its encoded bytes: the renderer paints the decoded pictures, and comparing
// megabytes of bytes at every frame would cost more than the comparison saves.
Design paintedPart(Design design)
{
    design.mediaBytes = {};
    design.backgroundBytes = {};
    return design;
}

// The design as the canvas shows it: without its filter while the session says so (a long press).
Design shownDesign(const EditorController &controller)
{
    Design design = controller.snapshot();
    if (controller.session()->showsUnfiltered())
        design.filter = PhotoFilters::filterItems().front().name;
    return design;
}

// How far the pointer moves before a press becomes a drag: a little for a mouse, more for a finger.
constexpr double mouseSlop = 2.0;
constexpr double touchSlop = 18.0;
} // namespace

CanvasItem::CanvasItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(longPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        if (m_gesture != Gesture::Pressed || !m_controller)
            return;
        // Show the design without its filter until the press ends: a view of it, the design is left as
        // it is (no change announced, nothing to undo or save).
        m_gesture = Gesture::LongPress;
        m_controller->session()->setShowsUnfiltered(true);
    });
}

CanvasItem::~CanvasItem() = default;

void CanvasItem::setController(EditorController *controller)
{
    if (m_controller == controller)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_controller = controller;
    if (m_controller) {
        EditorSession *session = m_controller->session();
        m_connections = {
            connect(m_controller, &EditorController::designChanged, this, &CanvasItem::scheduleRender),
            connect(session, &EditorSession::zoomChanged, this, &CanvasItem::scheduleRender),
            connect(session, &EditorSession::viewTransformControllerChanged, this,
                    &CanvasItem::scheduleRender),
            connect(session, &EditorSession::showsUnfilteredChanged, this, &CanvasItem::scheduleRender),
            connect(session, &EditorSession::activeTabChanged, this, &CanvasItem::updateAcceptedButtons),
        };
    }
    updateAcceptedButtons();
    emit controllerChanged();
    scheduleRender();
}

void CanvasItem::setFitArea(const QRectF &area)
{
    if (m_fitArea == area)
        return;
    m_fitArea = area;
    emit fitAreaChanged();
    scheduleRender();
}

void CanvasItem::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    emit interactiveChanged();
}

void CanvasItem::setDrawing(bool drawing)
{
    if (m_drawing == drawing)
        return;
    m_drawing = drawing;
    if (!drawing && m_controller) {
        // A wide window has no gesture to undo the drawing zoom, and a narrow one none beyond its own
        // limits: such a view goes back to the whole canvas.
        EditorSession *session = m_controller->session();
        const double scale = session->viewTransformController().toTransform().m11();
        if (!m_interactive || scale < minViewScale - 1e-9 || scale > maxViewScale + 1e-9)
            session->setViewTransformController(QMatrix4x4());
    }
    emit drawingChanged();
}

void CanvasItem::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_controller)
        setController(ServiceRegistry::instance().find<EditorController>());
    scheduleRender();
}

void CanvasItem::updateAcceptedButtons()
{
    // While the annotations tab is open the drawing layer takes the pointer; the image is not tilted.
    const bool drawing =
        m_controller && m_controller->session()->activeTab() == EditorSession::ActiveTab::Annotations;
    setAcceptedMouseButtons(drawing ? Qt::NoButton : Qt::LeftButton);
    if (drawing)
        endGesture();
}

void CanvasItem::scheduleRender()
{
    polish();
}

QTransform CanvasItem::canvasToItem(const Design &design) const
{
    const QRectF area = m_fitArea.isValid() ? m_fitArea : boundingRect();
    const double cw = design.canvasSize.width(), ch = design.canvasSize.height();
    if (cw <= 0 || ch <= 0 || area.isEmpty())
        return QTransform::fromScale(0, 0);
    // Fit (up or down, aspect kept, centred), then the display zoom about the centre, then the view's
    // pan and pinch. QTransform composes row vectors: the first step stands first.
    const double fit = std::min(area.width() / cw, area.height() / ch);
    const double zoom = (m_controller ? m_controller->session()->zoom() : 100.0) / 100.0;
    const QPointF c = area.center();
    const QTransform fitted = QTransform::fromTranslate(-cw / 2, -ch / 2) * QTransform::fromScale(fit, fit) *
                              QTransform::fromTranslate(c.x(), c.y());
    const QTransform zoomed = QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(zoom, zoom) *
                              QTransform::fromTranslate(c.x(), c.y());
    const QTransform view =
        m_controller ? m_controller->session()->viewTransformController().toTransform() : QTransform();
    return fitted * zoomed * view;
}

QPointF CanvasItem::mapToCanvas(QPointF point) const
{
    if (!m_controller)
        return {};
    return canvasToItem(m_controller->snapshot()).inverted().map(point);
}

void CanvasItem::updatePolish()
{
    const bool shown =
        m_controller && isVisible() && m_controller->hasBackground() && width() > 0 && height() > 0;
    if (!shown) {
        if (!m_frame.isNull()) {
            m_frame = {};
            m_drawn = {};
            m_drawnScale = 0;
            m_frameChanged = true;
            update();
        }
        return;
    }

    const Design design = shownDesign(*m_controller);
    const QTransform toItem = canvasToItem(design);
    const QRectF canvas = toItem.mapRect(QRectF(QPointF(0, 0), design.canvasSize));
    if (canvas != m_canvasRect) {
        m_canvasRect = canvas;
        emit canvasRectChanged();
    }

    // Only the part of the canvas inside the view is drawn, at the screen's resolution, on whole device
    // pixels so that the frame is shown without resampling.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QRectF visible = canvas & boundingRect();
    if (visible.isEmpty())
        return;
    const QRect device = QRectF(visible.topLeft() * dpr, visible.size() * dpr).toAlignedRect();
    const QRectF aligned(QPointF(device.topLeft()) / dpr, QSizeF(device.size()) / dpr);
    // The canvas's origin is moved (by less than half a device pixel) onto a whole device pixel, so that
    // the layers kept at display resolution are copied into the frame without resampling.
    const QPointF origin = toItem.map(QPointF(0, 0)) * dpr;
    const QPointF snap = (QPointF(std::round(origin.x()), std::round(origin.y())) - origin) / dpr;
    const QTransform toFrame = toItem * QTransform::fromTranslate(snap.x(), snap.y());
    const QRectF region = toFrame.inverted().mapRect(aligned) & QRectF(QPointF(0, 0), design.canvasSize);
    const double scale = toFrame.m11() * dpr;
    const Design drawn = paintedPart(design);
    if (drawn == m_drawn && region == m_drawnRegion && scale == m_drawnScale) {
        // The same pixels at another place: the view was only moved (the side panel opened or closed
        // and the fit is decided by the height), so the kept frame moves with the canvas.
        const QRectF moved(aligned.topLeft(), m_frameRect.size());
        if (moved != m_frameRect) {
            m_checkerRect.translate(moved.topLeft() - m_frameRect.topLeft());
            m_frameRect = moved;
            update();
        }
        return;
    }

    m_frame = m_screen.render(design, region, scale);
    m_frameRect = QRectF(aligned.topLeft(), QSizeF(m_frame.size()) / dpr);
    // The board lies one device pixel inside the frame: the frame's outer pixels are the ones the canvas's
    // edge may cover only in part, and there the page, not a light square, is to show through.
    const double inset = 1 / dpr;
    m_checkerRect = m_frameRect.adjusted(inset, inset, -inset, -inset);
    // The board is kept two squares larger than the frame and shown from where the canvas's squares
    // fall (they keep their places while the view pans), so that a zoom or a pan does not make it again
    // unless the frame outgrows it.
    const double square = checkerSquare * dpr;
    const QPointF offset = (m_frameRect.topLeft() - m_canvasRect.topLeft()) * dpr;
    const auto wrapped = [period = 2 * square](double v) { return v - period * std::floor(v / period); };
    m_checkerPhase = QPointF(wrapped(offset.x()), wrapped(offset.y()));
    const QSize needed = m_frame.size() + QSize(int(std::ceil(2 * square)), int(std::ceil(2 * square)));
    if (m_checker.width() < needed.width() || m_checker.height() < needed.height() ||
        square != m_checkerSquare) {
        m_checker = checkerboard(needed.expandedTo(m_checker.size()), square);
        m_checkerSquare = square;
        m_checkerChanged = true;
    }
    m_drawn = drawn;
    m_drawnRegion = region;
    m_drawnScale = scale;
    m_frameChanged = true;
    update();
    emit frameRendered();
}

QImage CanvasItem::checkerboard(QSize size, double square)
{
    // Drawn as a picture rather than as a repeated tile, as every scene graph back end (the software one
    // included) shows an image. Two rows of squares, each made once and copied down.
    QImage board(size, QImage::Format_RGB32);
    const QRgb light = qRgb(0xF4, 0xF4, 0xF4), dark = qRgb(0xCC, 0xCC, 0xCC);
    std::vector<QRgb> rows[2];
    for (int parity = 0; parity < 2; ++parity) {
        rows[parity].resize(size_t(std::max(0, size.width())));
        for (int x = 0; x < size.width(); ++x)
            rows[parity][size_t(x)] = (int(std::floor(x / square)) + parity) % 2 == 0 ? light : dark;
    }
    for (int y = 0; y < size.height(); ++y)
        std::copy(rows[int(std::floor(y / square)) % 2].begin(), rows[int(std::floor(y / square)) % 2].end(),
                  reinterpret_cast<QRgb *>(board.scanLine(y)));
    return board;
}

QSGNode *CanvasItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // A plain node holding the checkerboard and, over it, the frame.
    if (m_frame.isNull()) {
        delete oldNode;
        return nullptr;
    }
    QSGNode *root = oldNode;
    QSGImageNode *checker = nullptr;
    QSGImageNode *node = nullptr;
    if (!root) {
        root = new QSGNode;
        for (QSGImageNode **made : {&checker, &node}) {
            *made = window()->createImageNode();
            (*made)->setOwnsTexture(true);
            root->appendChildNode(*made);
        }
        checker->setFiltering(QSGTexture::Nearest);
        node->setFiltering(QSGTexture::Linear);
        m_frameChanged = true;
        m_checkerChanged = true;
    } else {
        checker = static_cast<QSGImageNode *>(root->firstChild());
        node = static_cast<QSGImageNode *>(root->lastChild());
    }
    if (m_checkerChanged) {
        checker->setTexture(window()->createTextureFromImage(m_checker, QQuickWindow::TextureIsOpaque));
        m_checkerChanged = false;
    }
    const double dpr = window()->effectiveDevicePixelRatio();
    checker->setRect(m_checkerRect);
    checker->setSourceRect(QRectF(m_checkerPhase + (m_checkerRect.topLeft() - m_frameRect.topLeft()) * dpr,
                                  m_checkerRect.size() * dpr));
    if (m_frameChanged) {
        node->setTexture(window()->createTextureFromImage(m_frame));
        m_frameChanged = false;
    }
    node->setRect(m_frameRect);
    node->setSourceRect(QRectF(QPointF(0, 0), m_frame.size()));
    return root;
}

void CanvasItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scheduleRender();
}

void CanvasItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemVisibleHasChanged ||
        change == ItemSceneChange)
        scheduleRender();
}

QPointF CanvasItem::toGroupLocal(const Design &design, QPointF itemPoint) const
{
    // The drag is measured in the image group's own coordinates: inside its rotation and tilt, outside
    // its scale.
    const QPointF onCanvas = canvasToItem(design).inverted().map(itemPoint);
    return ImageGroupLayout::compute(design).gestureTransform.inverted().map(onCanvas);
}

bool CanvasItem::hitsImage(const Design &design, QPointF itemPoint) const
{
    const ImageGroupLayout layout = ImageGroupLayout::compute(design);
    return layout.present && layout.boxRect.contains(toGroupLocal(design, itemPoint));
}

void CanvasItem::mousePressEvent(QMouseEvent *event)
{
    if (!m_controller || !m_controller->hasBackground() || !m_canvasRect.contains(event->position())) {
        event->ignore();
        return;
    }
    // Presses beside the image are left to the view (pan on narrow windows). Without media the whole
    // canvas answers, so that a drag can say why nothing tilts.
    const Design design = m_controller->snapshot();
    if (design.hasMedia() && !hitsImage(design, event->position())) {
        event->ignore();
        return;
    }
    m_gesture = Gesture::Pressed;
    m_pressPoint = event->position();
    m_lastPoint = m_pressPoint;
    m_longPressTimer.start();
    event->accept();
}

void CanvasItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_controller || m_gesture == Gesture::None || m_gesture == Gesture::LongPress)
        return;
    const QPointF point = event->position();
    if (m_gesture == Gesture::Pressed) {
        const bool touch = event->pointingDevice() &&
                           event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
        if (QLineF(m_pressPoint, point).length() < (touch ? touchSlop : mouseSlop))
            return;
        m_longPressTimer.stop();
        m_gesture = Gesture::Dragging;
        m_lastPoint = point;
        if (!m_controller->hasMedia())
            m_console.error(QStringLiteral("no media"));
        return;
    }
    if (!m_controller->hasMedia()) {
        m_lastPoint = point;
        return;
    }
    const Design design = m_controller->snapshot();
    const QPointF delta = toGroupLocal(design, point) - toGroupLocal(design, m_lastPoint);
    m_lastPoint = point;
    if (std::isfinite(delta.x()) && std::isfinite(delta.y()))
        m_controller->setMediaTilt(m_controller->mediaTilt() + delta);
}

void CanvasItem::mouseReleaseEvent(QMouseEvent *event)
{
    endGesture();
    event->accept();
}

void CanvasItem::mouseUngrabEvent()
{
    endGesture();
}

void CanvasItem::endGesture()
{
    m_longPressTimer.stop();
    if (m_gesture == Gesture::LongPress && m_controller)
        m_controller->session()->setShowsUnfiltered(false);
    m_gesture = Gesture::None;
}

void CanvasItem::panBy(qreal dx, qreal dy)
{
    if (!(m_interactive || m_drawing) || !m_controller)
        return;
    EditorSession *session = m_controller->session();
    QMatrix4x4 move;
    move.translate(float(dx), float(dy));
    session->setViewTransformController(move * session->viewTransformController());
}

void CanvasItem::resetView()
{
    if ((m_interactive || m_drawing) && m_controller)
        m_controller->session()->setViewTransformController(QMatrix4x4());
}

void CanvasItem::zoomBy(qreal factor, QPointF centre)
{
    if (!(m_interactive || m_drawing) || !m_controller || factor <= 0)
        return;
    EditorSession *session = m_controller->session();
    const QMatrix4x4 view = session->viewTransformController();
    // The view's scale stays within its limits; the point under the fingers stays put.
    const double current = view.toTransform().m11();
    const double target = m_drawing ? std::clamp(current * factor, minDrawingScale, maxDrawingScale)
                                    : std::clamp(current * factor, minViewScale, maxViewScale);
    const double applied = target / current;
    QMatrix4x4 step;
    step.translate(float(centre.x()), float(centre.y()));
    step.scale(float(applied), float(applied));
    step.translate(float(-centre.x()), float(-centre.y()));
    session->setViewTransformController(step * view);
}

} // namespace vellumo
