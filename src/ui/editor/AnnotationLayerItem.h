#pragma once

#include "annotations/AnnotationLayer.h"

#include <QLineF>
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
    // What the input method asks of the text being edited (where the caret is, the text around it).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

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
    // Text composed through an input method (Chinese, Japanese, accents by dead keys, on-screen
    // keyboards): committed text is typed into the text being edited; text still being composed is
    // shown after the caret, underlined, until the input method commits or drops it.
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void layerUpdated();
    void updateInput();
    void updateInputMethod();
    // The text object being edited, and the caret after its last letter (canvas coordinates, before
    // the object's transform).
    std::optional<Annotation> editedText() const;
    QLineF caret(const Annotation &text) const;

    QPointer<AnnotationLayer> m_layer;
    QMetaObject::Connection m_overlayConnection;
    QMetaObject::Connection m_changedConnection;
    QSizeF m_canvasSize{1000, 1000};
    bool m_active = false;
    QString m_preedit; // what the input method is composing
};

} // namespace vellumo
