#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRasterWindow>
#include <QRect>

#include <memory>

#include "platform/CaptureScreens.h"

namespace vellumo {

// The capture tool on one screen: a frameless window over the whole screen that shows the frozen screen
// dimmed, and either lets the user drag a rectangle (its size shown while dragging) or highlights the
// window under the pointer for a click to pick. Escape or the right button cancels. The frozen picture is
// drawn pixel for pixel, so the overlay is as sharp as the screen at any pixel ratio. Rectangles it
// reports are in native pixels of the desktop. A drag may go on across other screens (the pointer stays
// with the overlay it was pressed on); the overlays show the one selection, each at its own ratio.
class CaptureOverlay : public QRasterWindow {
    Q_OBJECT
public:
    enum class Purpose { Region, Window };

    struct Frozen {
        QImage desktop; // every screen, native pixels
        QPoint origin;  // the native point of the desktop image's top-left pixel
    };

    // `windows` (window purpose only): the rectangles that can be picked, top-most first.
    CaptureOverlay(const CaptureScreens::Screen &screen, std::shared_ptr<const Frozen> frozen,
                   Purpose purpose, QList<QRect> windows);

    // Whether this overlay takes the keyboard (one overlay does: the one under the pointer).
    void setTakesKeyboard(bool takes) { m_takesKeyboard = takes; }
    // The window to highlight, an index into the list given at construction, or -1.
    void setHighlight(int index);
    int highlight() const { return m_highlight; }
    // The region being dragged, in native pixels (empty when none), as any overlay reports it.
    void setSelection(const QRect &nativeRect);
    QRect selection() const { return m_selection; }

    QPoint screenOrigin() const { return m_screenNative.topLeft(); }

signals:
    void selected(const QRect &nativeRect);
    void cancelled();
    // The pointer moved to this native point (for the other overlays' highlight).
    void pointerAt(const QPoint &nativePoint);
    // The region being dragged changed (for every overlay to show it).
    void selectionChanged(const QRect &nativeRect);
    // Shown, and holding the keyboard if it takes it.
    void ready();

protected:
    void paintEvent(QPaintEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tryGrabKeyboard();
    QRect currentRect() const;
    void paintLabel(QPainter &painter, const QRectF &around, const QString &text) const;

    std::shared_ptr<const Frozen> m_frozen;
    Purpose m_purpose;
    QList<QRect> m_windows;
    QRect m_screenNative; // the screen in native pixels; its corner is the origin of the local ones
    qreal m_ratio = 1;
    QRect m_selection;
    bool m_takesKeyboard = false;
    bool m_ready = false;
    int m_grabAttempts = 0;
    bool m_dragging = false;
    QPointF m_anchor;
    QPointF m_pointer;
    int m_highlight = -1;
    int m_pressedHighlight = -1;
};

} // namespace vellumo
