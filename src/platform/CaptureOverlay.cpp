#include "CaptureOverlay.h"

#include "CaptureGeometry.h"
#include "QtWindowControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace vellumo {

namespace {
const QColor kDim(0, 0, 0, 110);
const QColor kAccent(0x00, 0xA6, 0xFF);
constexpr int kGrabRetries = 40;
constexpr int kGrabRetryMs = 25;
} // namespace

CaptureOverlay::CaptureOverlay(const CaptureScreens::Screen &screen, std::shared_ptr<const Frozen> frozen,
                               Purpose purpose, QList<QRect> windows)
    : m_frozen(std::move(frozen))
    , m_purpose(purpose)
    , m_windows(std::move(windows))
{
    setProperty(QtWindowControl::notMainWindowProperty, true);
    setScreen(screen.screen);
    // Kept away from the window manager: no decorations, no placement, above everything, and not in
    // the picture of a window capture.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::X11BypassWindowManagerHint);
    setGeometry(screen.screen->geometry());
    setCursor(purpose == Purpose::Region ? Qt::CrossCursor : Qt::ArrowCursor);
    // Qt places a screen's logical top-left corner at its native one and scales events about the
    // window's corner by the screen's ratio, so native = corner + local x ratio, also for a point past
    // this screen's edge during a drag.
    m_screenNative = screen.native;
    m_ratio = screen.ratio;
    const QPoint pointer = QCursor::pos(screen.screen) - screen.screen->geometry().topLeft();
    m_pointer = QPointF(pointer);
}

void CaptureOverlay::setSelection(const QRect &nativeRect)
{
    if (nativeRect == m_selection)
        return;
    m_selection = nativeRect;
    update();
}

void CaptureOverlay::setHighlight(int index)
{
    if (index == m_highlight)
        return;
    m_highlight = index;
    update();
}

void CaptureOverlay::exposeEvent(QExposeEvent *event)
{
    QRasterWindow::exposeEvent(event);
    if (isExposed() && !m_ready && m_grabAttempts == 0)
        tryGrabKeyboard();
}

void CaptureOverlay::tryGrabKeyboard()
{
    ++m_grabAttempts;
    if (!m_takesKeyboard) {
        m_ready = true;
        emit ready();
        return;
    }
    requestActivate();
    // Another client may still hold the keyboard for a moment (the key of the hotkey is still down and a
    // desktop shell may grab on its release), so the grab is tried again for a short while.
    if (setKeyboardGrabEnabled(true) || m_grabAttempts >= kGrabRetries) {
        m_ready = true;
        emit ready();
        return;
    }
    QTimer::singleShot(kGrabRetryMs, this, &CaptureOverlay::tryGrabKeyboard);
}

QRect CaptureOverlay::currentRect() const
{
    if (m_purpose == Purpose::Region)
        return m_selection;
    return m_highlight >= 0 && m_highlight < m_windows.size() ? m_windows[m_highlight] : QRect();
}

void CaptureOverlay::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QRectF all(0, 0, width(), height());
    // Target rectangles are logical and sources native: at the window's pixel ratio that is one source
    // pixel per device pixel, no resampling.
    painter.drawImage(all, m_frozen->desktop, QRectF(m_screenNative.translated(-m_frozen->origin)));
    painter.fillRect(all, kDim);

    const QRect chosen = currentRect();
    if (chosen.isEmpty() || !chosen.intersects(m_screenNative))
        return;
    const QRectF local = CaptureGeometry::toLocal(chosen, m_ratio, screenOrigin());
    painter.drawImage(local, m_frozen->desktop, QRectF(chosen.translated(-m_frozen->origin)));
    QPen pen(kAccent);
    pen.setWidthF(m_purpose == Purpose::Window ? 3.0 : 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = pen.widthF() / 2;
    painter.drawRect(local.adjusted(-half, -half, half, half));
    // The size is shown once: by the overlay holding the drag, or on the screen of the window's centre.
    const bool labelHere =
        m_purpose == Purpose::Region ? m_dragging : m_screenNative.contains(chosen.center());
    if (labelHere)
        paintLabel(painter, local.intersected(QRectF(0, 0, width(), height())),
                   QStringLiteral("%1 × %2").arg(chosen.width()).arg(chosen.height()));
}

void CaptureOverlay::paintLabel(QPainter &painter, const QRectF &around, const QString &text) const
{
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF box(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
    // Below the rectangle's bottom-left corner, or above it when there is no room, always on screen.
    QPointF at(around.left(), around.bottom() + 6);
    if (at.y() + box.height() > height())
        at.setY(around.top() - box.height() - 6);
    at.setX(qBound(0.0, at.x(), width() - box.width()));
    at.setY(qBound(0.0, at.y(), height() - box.height()));
    const QRectF label(at, box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(label, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, text);
}

void CaptureOverlay::mousePressEvent(QMouseEvent *event)
{
    m_pointer = event->position();
    if (event->button() == Qt::RightButton) {
        emit cancelled();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_purpose == Purpose::Region) {
        m_dragging = true;
        m_anchor = m_pointer;
        emit selectionChanged(QRect());
    } else {
        m_pressedHighlight = m_highlight;
    }
}

void CaptureOverlay::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position();
    emit pointerAt(CaptureGeometry::toNative(m_pointer, m_ratio, screenOrigin()));
    if (m_dragging)
        emit selectionChanged(CaptureGeometry::selection(m_anchor, m_pointer, m_ratio, screenOrigin()));
}

void CaptureOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pointer = event->position();
    if (m_purpose == Purpose::Region) {
        if (!m_dragging)
            return;
        const QRect rect = CaptureGeometry::selection(m_anchor, m_pointer, m_ratio, screenOrigin());
        m_dragging = false;
        emit selectionChanged(rect);
        // A click without a drag selects nothing; the user can drag again or press Escape.
        if (!rect.isEmpty())
            emit selected(rect);
        return;
    }
    emit pointerAt(CaptureGeometry::toNative(m_pointer, m_ratio, screenOrigin()));
    if (m_highlight < 0) {
        emit cancelled(); // a click on no window picks nothing
        return;
    }
    if (m_highlight == m_pressedHighlight)
        emit selected(m_windows[m_highlight]);
}

void CaptureOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        emit cancelled();
}

} // namespace vellumo
