#pragma once

#include "Annotation.h"
#include "AnnotationSnapping.h"

#include <QObject>
#include <QSizeF>
#include <QUndoStack>

#include <optional>

namespace vellumo {

// What is drawn next, as the annotation controls set it. A value replaced as a whole.
struct AnnotationLayerSettings {
    enum class FreestyleMode { None, Draw, Erase };
    FreestyleMode freestyleMode = FreestyleMode::None;
    QColor freestyleColor = QColor::fromRgba(0xFFFFCA28);
    double freestyleWidth = 5;
    std::optional<AnnotationKind> shapeTool; // one of the shape kinds, or none
    AnnotationPaint shapePaint;
    bool drawShapeOnce = true; // the shape tool is cleared after each shape drawn
    AnnotationTextStyle textStyle;
    SnapSettings snap;
    bool zoomEnabled = true;
    double minZoom = 1;
    double maxZoom = 5;
    bool operator==(const AnnotationLayerSettings &) const = default;
};

// The drawing layer: the list of drawn objects (later ones on top), the selection, the text being
// edited, what is being drawn right now, the settings, and the undo history. It takes pointer and key
// input in canvas coordinates from the item on screen and knows nothing of QML. Every edit is a step of
// `undoStack()`; a drag, an eraser pass and a run of typing are one step each.
class AnnotationLayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int objectCount READ objectCount NOTIFY objectsChanged FINAL)
    Q_PROPERTY(bool editingText READ isEditingText NOTIFY changed FINAL)

public:
    // Where a press landed on the selected object's frame.
    enum class Handle { None, Move, Scale, Rotate };

    explicit AnnotationLayer(QObject *parent = nullptr);
    ~AnnotationLayer() override;

    const AnnotationList &objects() const { return m_objects; }
    int objectCount() const { return int(m_objects.size()); }
    // Replaces the list without a history step (a loaded file); ids are given anew.
    void setObjects(const AnnotationList &objects);
    // Carries every object, and every object the history holds, by `move` (a similarity of the canvas:
    // the image they were drawn on moved), without a history step: they stay with the image, and
    // undoing or redoing a drawing step afterwards keeps them there. What is being drawn is dropped.
    void moveAll(const QTransform &move);
    const AnnotationLayerSettings &settings() const { return m_settings; }
    void setSettings(const AnnotationLayerSettings &settings);
    // The canvas whose centre lines moved objects snap to.
    void setCanvasSize(const QSizeF &size);
    QSizeF canvasSize() const { return m_canvasSize; }

    QUndoStack *undoStack() { return &m_history; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // Empties both histories; what they held can no longer be undone or redone.
    void clearHistory();

    // The selected object, if any.
    std::optional<Annotation> selected() const;
    quint64 selectedId() const { return m_selectedId; }
    void select(quint64 id);
    Q_INVOKABLE void deselect();
    // Removes an object as one step; the selected one when no id is given.
    void removeObject(quint64 id);
    Q_INVOKABLE void removeSelected();
    // Removes every object as one step.
    Q_INVOKABLE void removeAll();
    // Changes one object as one step (merging with the previous step of the same `mergeKey`).
    void replaceObject(const Annotation &object, quint64 mergeKey = 0);

    // Text: a new empty text object in the current text style at the canvas's centre, selected and
    // being edited. Typing goes to it until editing ends.
    Q_INVOKABLE void addText();
    quint64 editingId() const { return m_editingId; }
    bool isEditingText() const { return m_editingId != 0; }
    // Edits the text being edited (one step per run of typing); false when no text is being edited.
    bool insertText(const QString &text);
    bool deleteBackward();
    // Starts editing a text object.
    void editText(quint64 id);
    // Ends editing; an empty text is taken away again, within the same step as its making.
    Q_INVOKABLE void endTextEditing();
    // Keys while the layer has the focus: typing, Backspace, Return while editing text; Escape ends
    // editing; Delete removes the selected object. True when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    // Pointer input in canvas coordinates. `pixel` is the size of one screen pixel on the canvas, so that
    // handles and the tolerance of hits are the same size on screen at any zoom.
    void press(QPointF point, double pixel);
    void move(QPointF point);
    void release(QPointF point);
    // A press that ended elsewhere (the pointer was taken away): what is being drawn is dropped.
    void cancel();
    bool isPointerActive() const { return m_gesture != Gesture::None; }

    // The object being drawn right now, not yet in the list.
    const std::optional<Annotation> &draft() const { return m_draft; }
    // The handle under a point, for the pointer's cursor.
    Handle handleAt(QPointF point, double pixel) const;
    // The topmost object under a point.
    std::optional<Annotation> objectAt(QPointF point, double tolerance) const;
    // The selected object's frame and handles on the canvas (empty without a selection).
    struct Frame {
        QPolygonF outline;           // closed, 5 points
        QList<QPointF> scaleHandles; // the four corners
        QPointF rotateHandle;        // above the middle of the top edge
        QPointF rotateStem;          // where its stem meets the frame
    };
    std::optional<Frame> selectionFrame(double pixel) const;
    // Whether layout assistance holds the moved or rotated object now (centre lines, angle).
    bool snappedX() const { return m_snapX.engaged(); }
    bool snappedY() const { return m_snapY.engaged(); }
    bool snappedAngle() const { return m_snapAngle.engaged(); }

    // Handle sizes in screen pixels.
    static constexpr double handleRadius = 7;
    static constexpr double rotateDistance = 28;
    static constexpr double hitTolerance = 6;

signals:
    // Any change of settings, objects, selection, text editing or history.
    void changed();
    // The list of objects changed (what the renderer draws).
    void objectsChanged();
    // The object being drawn, the frame or the snapping state changed (what the item draws on top).
    void overlayChanged();

private:
    enum class Gesture { None, Freehand, Erase, Shape, Move, Scale, Rotate, Pressed };

    quint64 newId() { return m_nextId++; }
    quint64 newMergeKey() { return m_nextMergeKey++; }
    void store(const AnnotationList &objects);
    void commit(const QString &text, const AnnotationList &after, quint64 mergeKey);
    qsizetype indexOf(quint64 id) const;
    void eraseAlong(QPointF from, QPointF to);

    AnnotationList m_objects;
    AnnotationLayerSettings m_settings;
    QSizeF m_canvasSize{1000, 1000};
    QUndoStack m_history;
    quint64 m_nextId = 1;
    quint64 m_nextMergeKey = 1;
    quint64 m_selectedId = 0;
    quint64 m_editingId = 0;
    quint64 m_typingKey = 0;

    Gesture m_gesture = Gesture::None;
    quint64 m_gestureKey = 0;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    double m_pixel = 1;
    std::optional<Annotation> m_draft;
    Annotation m_start; // the object as it was when the move, scale or rotation began
    SnapAxis m_snapX;
    SnapAxis m_snapY;
    SnapAngle m_snapAngle;
};

} // namespace vellumo
