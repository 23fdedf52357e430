#pragma once

#include "core/Console.h"
#include "design/EditorController.h"
#include "render/Design.h"
#include "render/ScreenRenderer.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QTransform>

namespace vellumo {

// The canvas on screen: draws the design of an EditorController through the same DesignRenderer that
// exports use (by way of the layers ScreenRenderer keeps), at display resolution, fitted into `fitArea`,
// zoomed by the session's display zoom about that area's centre and moved by the pan-and-zoom matrix of the
// view. It redraws whenever a design value changes, and takes the pointer gestures over the image: a drag
// tilts it, a long press shows the design without its filter until release. Under the frame it draws a
// checkerboard, so that what an export leaves transparent (a hidden or see-through background, rounded
// corners) is seen as such; the frame itself, like the export, stays transparent there.
class CanvasItem : public QQuickItem {
    Q_OBJECT
    // The controller drawn; the registry's instance unless one is given.
    Q_PROPERTY(vellumo::EditorController *controller READ controller WRITE setController NOTIFY
                   controllerChanged FINAL)
    // Where the canvas is fitted, in this item's coordinates (the editor area less its inset).
    Q_PROPERTY(QRectF fitArea READ fitArea WRITE setFitArea NOTIFY fitAreaChanged FINAL)
    // Where the whole canvas lands on this item after fit, display zoom and view transform.
    Q_PROPERTY(QRectF canvasRect READ canvasRect NOTIFY canvasRectChanged FINAL)
    // Pan and pinch-zoom of the view (narrow windows only).
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged FINAL)
    // While drawing, the drawing layer's own view: zoom from 1 to 5 times about a point and pan, on
    // windows of any width. Leaving it returns a view that the window could not move back itself.
    Q_PROPERTY(bool drawing READ drawing WRITE setDrawing NOTIFY drawingChanged FINAL)

public:
    static constexpr double minViewScale = 0.8;
    static constexpr double maxViewScale = 2.5;
    static constexpr double minDrawingScale = 1.0;
    static constexpr double maxDrawingScale = 5.0;
    static constexpr int longPressMs = 500;

    explicit CanvasItem(QQuickItem *parent = nullptr);
    ~CanvasItem() override;

    EditorController *controller() const { return m_controller; }
    void setController(EditorController *controller);
    QRectF fitArea() const { return m_fitArea; }
    void setFitArea(const QRectF &area);
    QRectF canvasRect() const { return m_canvasRect; }
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);
    bool drawing() const { return m_drawing; }
    void setDrawing(bool drawing);

    // The view's pan and pinch, written to the controller's view transform. Ignored unless interactive
    // or drawing; the scale stays within the limits of the one or the other.
    Q_INVOKABLE void panBy(qreal dx, qreal dy);
    Q_INVOKABLE void zoomBy(qreal factor, QPointF centre);
    // The whole canvas again (no pan, no zoom); same conditions.
    Q_INVOKABLE void resetView();
    // Canvas coordinates of a point of this item.
    Q_INVOKABLE QPointF mapToCanvas(QPointF point) const;

    // The last frame drawn, and where it sits on the item; for tests.
    QImage frame() const { return m_frame; }
    QRectF frameRect() const { return m_frameRect; }
    // The checkerboard's squares, in logical pixels of the screen; a board of `size` device pixels with
    // squares of `square` device pixels, a light one at the top left.
    static constexpr int checkerSquare = 8;
    static QImage checkerboard(QSize size, double square);

signals:
    void controllerChanged();
    void fitAreaChanged();
    void canvasRectChanged();
    void interactiveChanged();
    void drawingChanged();
    // A new frame has been drawn.
    void frameRendered();

protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void scheduleRender();
    void updateAcceptedButtons();
    QTransform canvasToItem(const Design &design) const;
    // Whether an item point falls on the image group (its box, in the coordinates of the drag).
    bool hitsImage(const Design &design, QPointF itemPoint) const;
    QPointF toGroupLocal(const Design &design, QPointF itemPoint) const;
    void endGesture();

    Console m_console{QStringLiteral("Editor")};
    QPointer<EditorController> m_controller;
    QList<QMetaObject::Connection> m_connections;
    ScreenRenderer m_screen;
    QRectF m_fitArea;
    QRectF m_canvasRect;
    bool m_interactive = false;
    bool m_drawing = false;

    // The frame and what it was drawn from; a repeated request for the same picture draws nothing.
    Design m_drawn;
    QRectF m_drawnRegion;
    double m_drawnScale = 0;
    QImage m_frame;
    QRectF m_frameRect;
    bool m_frameChanged = false;
    QImage m_checker;
    QPointF m_checkerPhase; // where the frame's top left lies on the board, device pixels
    QRectF m_checkerRect;   // the part of the frame the canvas covers whole, item coordinates
    double m_checkerSquare = 0;
    bool m_checkerChanged = false;

    // Gesture state.
    enum class Gesture { None, Pressed, Dragging, LongPress };
    Gesture m_gesture = Gesture::None;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QTimer m_longPressTimer;
};

} // namespace vellumo
