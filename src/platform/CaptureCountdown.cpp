/*
 * Shows a fixed-size square window in the middle of one screen, painting a number with a hint
 * below it. The constructor settles flags and place once; setSeconds stores the number and
 * schedules a repaint, and paintEvent draws from m_seconds and m_hint. No timer runs here, so the
 * caller supplies each new number and acts on cancelled(), which does not close the window itself.
 */
#include "CaptureCountdown.h"

#include "QtWindowControl.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace vellumo {

namespace {
constexpr int kSide = 168;
} // namespace

CaptureCountdown::CaptureCountdown(const QString &hint)
    : m_hint(hint)
{
    setProperty(QtWindowControl::notMainWindowProperty, true);
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
             Qt::X11BypassWindowManagerHint);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer can lie on no screen, for instance in a gap between monitors of unequal height.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
        const QRect area = screen->geometry();
        // On a 1920 x 1080 screen at (0, 0) the centre is (959, 539), so the window starts at
        // (875, 455).
        setGeometry(QRect(area.center() - QPoint(kSide / 2, kSide / 2), QSize(kSide, kSide)));
    } else {
        resize(kSide, kSide);
    }
    setCursor(Qt::PointingHandCursor);
}

void CaptureCountdown::setSeconds(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    update();
}

void CaptureCountdown::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, width(), height()), QColor(0x20, 0x20, 0x24));
    painter.setPen(QPen(QColor(0x00, 0xA6, 0xFF), 4));
    painter.drawRoundedRect(QRectF(2, 2, width() - 4, height() - 4), 16, 16);
    QFont font = painter.font();
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 12, width(), height() - 52), Qt::AlignCenter, QString::number(m_seconds));
    font.setPixelSize(13);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0xd0, 0xd0, 0xd4));
    painter.drawText(QRect(8, height() - 44, width() - 16, 32), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
}

void CaptureCountdown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit cancelled();
}

} // namespace vellumo
