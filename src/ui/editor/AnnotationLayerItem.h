#pragma once

#include "annotations/AnnotationLayer.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace vellumo {

// The drawing layer on screen, laid exactly over the canvas: it turns pointer and key input into the
// layer's canvas coordinates, and draws what is not yet part of the design (the stroke or shape being
// drawn, the selection frame with its handles, the text caret, the centre lines an object snaps to).
// The drawn objects themselves are painted by the canvas's renderer. While not `active` (another tab
// is open) it takes no pointer input, so presses fall through to the canvas.
class AnnotationLayerItem : public QQuickPaintedItem {
    Q_OBJECT
    // The layer; the annotation controller's unless one is given.
    Q_PROPERTY(vellumo::AnnotationLayer *drawingLayer READ drawingLayer WRITE setDrawingLayer NOTIFY
                   drawingLayerChanged FINAL)
    // The size of the canvas in its own logical pixels; the item's size is the canvas as shown.
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY canvasSizeChanged FINAL)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)

public:
    explicit AnnotationLayerItem(QQuickItem *parent = nullptr);

    AnnotationLayer *drawingLayer() const { return m_layer; }
    void setDrawingLayer(AnnotationLayer *layer);
    QSizeF canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSizeF &size);
    bool active() const { return m_active; }
    void setActive(bool active);

    // Canvas coordinates of a point of this item, and the size of one item pixel on the canvas.
    Q_INVOKABLE QPointF toCanvas(QPointF point) const;
    double pixel() const;

    void paint(QPainter *painter) override;

signals:
    void drawingLayerChanged();
    void canvasSizeChanged();
    void activeChanged();

protected:
    void componentComplete() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layerUpdated();
    void updateInput();

    QPointer<AnnotationLayer> m_layer;
    QMetaObject::Connection m_overlayConnection;
    QMetaObject::Connection m_changedConnection;
    QSizeF m_canvasSize{1000, 1000};
    bool m_active = false;
};

} // namespace vellumo
