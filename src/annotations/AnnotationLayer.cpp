/*
 * Turns pointer and key input into edits of a list of drawn objects and records those edits on an
 * undo stack. A press picks a gesture: strokes and shapes grow in a draft outside the list until
 * release, while moving, scaling, turning and erasing edit the list as the pointer goes, under one
 * merge key taken at the press. An edit builds a changed copy of the list and hands it to
 * commit(), which pushes the difference; the step writes back through store(). Loading and
 * moveAll() call store() directly, so they add no step. Selection and text editing refer to
 * objects by id, with 0 for none.
 */
#include "AnnotationLayer.h"

#include "AnnotationChange.h"
#include "AnnotationEraser.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellumo {

namespace {
// A vector of no length gives (0, -1), which is up on the canvas, so the rotate handle has a
// direction even when the frame has no height.
QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(0, -1);
}
} // namespace

// The snap helpers take copies of the thresholds in m_settings, so m_settings has to stay declared
// before them in the class.
AnnotationLayer::AnnotationLayer(QObject *parent)
    : QObject(parent)
    , m_snapX(m_settings.snap.positionCatch, m_settings.snap.positionLetGo)
    , m_snapY(m_settings.snap.positionCatch, m_settings.snap.positionLetGo)
    , m_snapAngle(m_settings.snap.angleStep, m_settings.snap.angleCatch, m_settings.snap.angleLetGo)
{
    // store() emits changed() too, so one edit can send it several times; slots must stand being
    // called repeatedly.
    connect(&m_history, &QUndoStack::indexChanged, this, &AnnotationLayer::changed);
    connect(&m_history, &QUndoStack::canUndoChanged, this, &AnnotationLayer::changed);
    connect(&m_history, &QUndoStack::canRedoChanged, this, &AnnotationLayer::changed);
}

AnnotationLayer::~AnnotationLayer()
{
    // The history announces its own emptying as it goes; nobody is to hear it from a layer being taken
    // apart (its owner may be half gone already).
    m_history.blockSignals(true);
    m_history.clear();
}

void AnnotationLayer::setObjects(const AnnotationList &objects)
{
    // A running gesture refers to an object of the old list through m_start, so it ends before the
    // list is replaced.
    cancel();
    m_editingId = 0;
    m_typingKey = 0;
    AnnotationList numbered = objects;
    // Ids from outside could clash with ids given here. The counter does not go back, so a
    // selection left from the old list matches none of the new objects and store() drops it.
    for (Annotation &a : numbered)
        a.id = newId();
    store(numbered);
}

void AnnotationLayer::moveAll(const QTransform &move)
{
    // m_start holds the object as it was before this transform; a gesture that went on would put
    // it back in its old place.
    cancel();
    // The steps are ours: each one's objects are moved in place. A step is a value holder here; moving
    // it changes neither its text nor what it merges with.
    for (int i = 0; i < m_history.count(); ++i)
        const_cast<AnnotationChange *>(static_cast<const AnnotationChange *>(m_history.command(i)))
            ->moveObjects(move);
    AnnotationList objects = m_objects;
    for (Annotation &a : objects)
        a = AnnotationGeometry::moved(a, move);
    store(objects);
}

void AnnotationLayer::setSettings(const AnnotationLayerSettings &settings)
{
    if (m_settings == settings)
        return;
    // Compared before the assignment below overwrites the old value. Rebuilding the helpers
    // forgets what they hold, so a change of colour or width in mid-drag must not reach them.
    const bool snapChanged = !(m_settings.snap == settings.snap);
    m_settings = settings;
    if (snapChanged) {
        m_snapX = SnapAxis(settings.snap.positionCatch, settings.snap.positionLetGo);
        m_snapY = SnapAxis(settings.snap.positionCatch, settings.snap.positionLetGo);
        m_snapAngle = SnapAngle(settings.snap.angleStep, settings.snap.angleCatch, settings.snap.angleLetGo);
    }
    emit changed();
}

void AnnotationLayer::setCanvasSize(const QSizeF &size)
{
    m_canvasSize = size;
}

// The one place that assigns m_objects. Selection and editing whose object has gone, as after
// undoing its creation, are cleared before the signals go out, so slots find ids that match the
// list.
void AnnotationLayer::store(const AnnotationList &objects)
{
    m_objects = objects;
    if (m_selectedId && indexOf(m_selectedId) < 0)
        m_selectedId = 0;
    if (m_editingId && indexOf(m_editingId) < 0) {
        m_editingId = 0;
        m_typingKey = 0;
    }
    emit objectsChanged();
    emit overlayChanged();
    emit changed();
}

// Equal lists push nothing, so a drag that changes nothing leaves no step. QUndoStack::push() runs
// the command's redo() at once and takes ownership of the command, so m_objects is not assigned
// here. Callers pass key 0 for steps that stand alone; keys from newMergeKey() start at 1.
void AnnotationLayer::commit(const QString &text, const AnnotationList &after, quint64 mergeKey)
{
    AnnotationDiff diff = AnnotationDiff::between(m_objects, after);
    if (diff.isEmpty())
        return;
    m_history.push(new AnnotationChange(
        text, std::move(diff), mergeKey, [this] { return m_objects; },
        [this](const AnnotationList &list) { store(list); }));
}

// A linear search, giving -1 when the id is not found. The index holds only until the list changes
// next.
qsizetype AnnotationLayer::indexOf(quint64 id) const
{
    for (qsizetype i = 0; i < m_objects.size(); ++i)
        if (m_objects.at(i).id == id)
            return i;
    return -1;
}

void AnnotationLayer::undo()
{
    // Ending the editing may commit the removal of an empty text. That has to come before the
    // stack steps back, since a push after undo() would throw away the steps that can be redone.
    cancel();
    endTextEditing();
    m_history.undo();
}

void AnnotationLayer::redo()
{
    cancel();
    endTextEditing();
    m_history.redo();
}

void AnnotationLayer::clearHistory()
{
    m_typingKey = 0;
    m_history.clear();
    emit changed();
}

// Returns a copy; changes to it reach the list only through replaceObject().
std::optional<Annotation> AnnotationLayer::selected() const
{
    const qsizetype i = m_selectedId ? indexOf(m_selectedId) : -1;
    if (i < 0)
        return std::nullopt;
    return m_objects.at(i);
}

// An id not in the list counts as 0, so selecting an object that is gone deselects. Selecting the
// same id again emits nothing.
void AnnotationLayer::select(quint64 id)
{
    if (id && indexOf(id) < 0)
        id = 0;
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    emit overlayChanged();
    emit changed();
}

void AnnotationLayer::deselect()
{
    select(0);
}

// Ids start at 1, so id 0, passed when nothing is selected, finds no object and does nothing. The
// selection is cleared by store() once the object is gone.
void AnnotationLayer::removeObject(quint64 id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    // Cleared by hand, not through endTextEditing(): that could itself remove an empty text and
    // leave `i` pointing at another object.
    if (id == m_editingId) {
        m_editingId = 0;
        m_typingKey = 0;
    }
    AnnotationList after = m_objects;
    after.removeAt(i);
    commit(tr("Remove"), after, 0);
}

void AnnotationLayer::removeSelected()
{
    removeObject(m_selectedId);
}

// With an empty list the difference is empty and no step is made.
void AnnotationLayer::removeAll()
{
    cancel();
    m_editingId = 0;
    m_typingKey = 0;
    commit(tr("Remove all"), {}, 0);
}

// The object is found by its id and keeps its place in the list, and so its place in the stacking
// order. An unknown id is ignored.
void AnnotationLayer::replaceObject(const Annotation &object, quint64 mergeKey)
{
    const qsizetype i = indexOf(object.id);
    if (i < 0)
        return;
    AnnotationList after = m_objects;
    after[i] = object;
    commit(tr("Edit"), after, mergeKey);
}

void AnnotationLayer::addText()
{
    cancel();
    // Done while m_typingKey still belongs to the previous text; a new key is taken further down.
    endTextEditing();
    Annotation text;
    text.id = newId();
    text.kind = AnnotationKind::Text;
    text.textStyle = m_settings.textStyle;
    text.points = {QPointF(0, 0)};
    // Centred on the canvas while it is still empty; it grows to the right as it is typed.
    const QRectF box = AnnotationGeometry::localBounds(text);
    // On a canvas of 1000 by 1000 with an empty box 40 high, the point is (500, 480).
    text.points = {QPointF(m_canvasSize.width() / 2, m_canvasSize.height() / 2) -
                   QPointF(0, box.height() / 2)};
    // The same key serves the adding and the typing that follows, so both can merge into one step.
    m_typingKey = newMergeKey();
    commit(tr("Add text"), m_objects + AnnotationList{text}, m_typingKey);
    m_selectedId = text.id;
    m_editingId = text.id;
    // The list's own signals went out before the two ids were set, so listeners are told again.
    emit overlayChanged();
    emit changed();
}

// True means that the input was meant for the text, even when it was refused for its length; the
// key is then not offered elsewhere.
bool AnnotationLayer::insertText(const QString &text)
{
    const qsizetype i = m_editingId ? indexOf(m_editingId) : -1;
    if (i < 0)
        return false;
    Annotation edited = m_objects.at(i);
    edited.text += text;
    // Typing (or pasting) beyond what a drawing may hold is not taken; the text stays as it was.
    if (!AnnotationLimits::textFits(edited.text))
        return true;
    replaceObject(edited, m_typingKey);
    return true;
}

bool AnnotationLayer::deleteBackward()
{
    const qsizetype i = m_editingId ? indexOf(m_editingId) : -1;
    if (i < 0)
        return false;
    Annotation edited = m_objects.at(i);
    if (edited.text.isEmpty())
        return true;
    // QString holds UTF-16, where a character beyond the basic plane, such as most emoji, takes
    // two units. Cutting one would leave half a pair behind.
    qsizetype cut = 1;
    if (edited.text.size() >= 2 && edited.text.back().isLowSurrogate())
        cut = 2;
    edited.text.chop(cut);
    replaceObject(edited, m_typingKey);
    return true;
}

void AnnotationLayer::editText(quint64 id)
{
    const qsizetype i = indexOf(id);
    if (i < 0 || m_objects.at(i).kind != AnnotationKind::Text || id == m_editingId)
        return;
    // This may remove another, empty text and shift the list, so `i` is not used after it.
    endTextEditing();
    m_editingId = id;
    m_selectedId = id;
    // A fresh key keeps this run of typing apart from earlier runs on the same text.
    m_typingKey = newMergeKey();
    emit overlayChanged();
    emit changed();
}

// An older text whose characters have all been deleted is removed here as well, under the key of
// the current run.
void AnnotationLayer::endTextEditing()
{
    if (!m_editingId)
        return;
    const qsizetype i = indexOf(m_editingId);
    if (i >= 0 && m_objects.at(i).text.isEmpty()) {
        // Joins the step that made the text: an empty text leaves no trace in the history.
        AnnotationList after = m_objects;
        after.removeAt(i);
        commit(tr("Add text"), after, m_typingKey);
    }
    m_editingId = 0;
    m_typingKey = 0;
    emit overlayChanged();
    emit changed();
}

bool AnnotationLayer::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Comes first because the text being edited is also the selected object: Backspace must take a
    // character, not the whole object.
    if (m_editingId) {
        switch (key) {
        case Qt::Key_Escape:
            endTextEditing();
            return true;
        case Qt::Key_Backspace:
            return deleteBackward();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return insertText(QStringLiteral("\n"));
        default:
            break;
        }
        // Shortcuts such as Ctrl+Z are left unused here, so that the caller can act on them.
        const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint())
            return insertText(text);
        return false;
    }
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && m_selectedId) {
        removeSelected();
        return true;
    }
    if (key == Qt::Key_Escape && m_selectedId) {
        deselect();
        return true;
    }
    return false;
}

// Walks from the end because later objects lie on top.
std::optional<Annotation> AnnotationLayer::objectAt(QPointF point, double tolerance) const
{
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it)
        if (AnnotationGeometry::hits(*it, point, tolerance))
            return *it;
    return std::nullopt;
}

std::optional<AnnotationLayer::Frame> AnnotationLayer::selectionFrame(double pixel) const
{
    const std::optional<Annotation> object = selected();
    if (!object)
        return std::nullopt;
    Frame frame;
    frame.outline = AnnotationGeometry::frame(*object, 4 * pixel);
    const QPolygonF &o = frame.outline;
    frame.scaleHandles = {o.at(0), o.at(1), o.at(2), o.at(3)};
    // Corners 0 and 1 bound the top edge, 2 and 3 the bottom one. Going from bottom to top keeps
    // the rotate handle on the object's own upper side when it is turned.
    const QPointF top = (o.at(0) + o.at(1)) / 2, bottom = (o.at(2) + o.at(3)) / 2;
    frame.rotateStem = top;
    frame.rotateHandle = top + unit(top - bottom) * rotateDistance * pixel;
    return frame;
}

AnnotationLayer::Handle AnnotationLayer::handleAt(QPointF point, double pixel) const
{
    const std::optional<Frame> frame = selectionFrame(pixel);
    if (!frame)
        return Handle::None;
    // Ten screen pixels: with `pixel` 0.5 the reach is 5 canvas units. The corners are tried
    // before the inside of the frame, which they touch.
    const double reach = (handleRadius + 3) * pixel;
    if (QLineF(point, frame->rotateHandle).length() <= reach)
        return Handle::Rotate;
    for (const QPointF &corner : frame->scaleHandles)
        if (QLineF(point, corner).length() <= reach)
            return Handle::Scale;
    if (frame->outline.containsPoint(point, Qt::OddEvenFill))
        return Handle::Move;
    return Handle::None;
}

void AnnotationLayer::press(QPointF point, double pixel)
{
    cancel();
    m_pixel = pixel > 0 ? pixel : 1;
    m_pressPoint = m_lastPoint = point;
    m_snapX.reset();
    m_snapY.reset();
    m_snapAngle.reset();
    using Mode = AnnotationLayerSettings::FreestyleMode;
    // Freestyle modes take precedence over the shape tool, and either leaves the selection alone.
    if (m_settings.freestyleMode == Mode::Draw) {
        Annotation stroke;
        stroke.kind = AnnotationKind::Freehand;
        stroke.points = {point};
        stroke.paint = {m_settings.freestyleColor, m_settings.freestyleWidth, false};
        m_draft = stroke;
        m_gesture = Gesture::Freehand;
        emit overlayChanged();
        return;
    }
    if (m_settings.freestyleMode == Mode::Erase) {
        m_gesture = Gesture::Erase;
        m_gestureKey = newMergeKey();
        // A line of no length, so that a click without a drag erases too.
        eraseAlong(point, point);
        return;
    }
    if (m_settings.shapeTool) {
        Annotation shape;
        shape.kind = *m_settings.shapeTool;
        shape.points = {point, point};
        shape.paint = m_settings.shapePaint;
        m_draft = shape;
        m_gesture = Gesture::Shape;
        emit overlayChanged();
        return;
    }
    // No tool: the press picks, moves, scales or turns objects.
    const Handle handle = handleAt(point, m_pixel);
    // Handles win over objects lying under them. Either handle implies a selected object, so
    // selected() can be dereferenced.
    if (handle == Handle::Scale || handle == Handle::Rotate) {
        m_start = *selected();
        m_gesture = handle == Handle::Scale ? Gesture::Scale : Gesture::Rotate;
        m_gestureKey = newMergeKey();
        return;
    }
    // An object under the pointer wins over the selected one's frame; the frame's inside counts
    // only where no object is hit, as in the middle of an outline.
    std::optional<Annotation> hit = objectAt(point, hitTolerance * m_pixel);
    if (!hit && handle == Handle::Move)
        hit = selected();
    if (!hit) {
        endTextEditing();
        deselect();
        return;
    }
    if (m_editingId && hit->id != m_editingId)
        endTextEditing();
    // A press on the text already selected, without a move, edits it (see release).
    m_gesture = hit->id == m_selectedId ? Gesture::Pressed : Gesture::Move;
    // Must follow the choice of gesture above, which compares with the selection from before this
    // press.
    select(hit->id);
    m_start = *hit;
    m_gestureKey = newMergeKey();
}

void AnnotationLayer::move(QPointF point)
{
    switch (m_gesture) {
    case Gesture::None:
        return;
    case Gesture::Freehand: {
        // Points closer than half a screen pixel add nothing that can be seen.
        if (QLineF(m_draft->points.back(), point).length() < m_pixel / 2)
            return;
        // A stroke ends at the limit of points; the pen draws on only after it is lifted.
        if (m_draft->points.size() >= AnnotationLimits::maxPointsPerObject)
            return;
        m_draft->points.append(point);
        emit overlayChanged();
        break;
    }
    case Gesture::Erase:
        // Erases along the whole way since the last event, so a fast pointer leaves no gaps.
        eraseAlong(m_lastPoint, point);
        break;
    case Gesture::Shape:
        m_draft->points[1] = point;
        emit overlayChanged();
        break;
    case Gesture::Pressed:
        // A press becomes a move once the pointer has really moved.
        if (QLineF(m_pressPoint, point).length() < 3 * m_pixel)
            return;
        m_gesture = Gesture::Move;
        [[fallthrough]];
    case Gesture::Move: {
        // Worked out from the object at the press, not from its current place, so snapping and
        // rounding do not add up, and the snap helpers see where the object would be without them.
        const QPointF startCentre = AnnotationGeometry::center(m_start);
        QPointF centre = startCentre + (point - m_pressPoint);
        if (m_settings.snap.enabled) {
            // With the default thresholds and a canvas 1000 wide, a centre at 499.5 is caught at
            // 500 and held while the free value stays within 490 to 510.
            centre.setX(m_snapX.apply(centre.x(), m_canvasSize.width() / 2));
            centre.setY(m_snapY.apply(centre.y(), m_canvasSize.height() / 2));
        }
        Annotation moved = m_start;
        moved.transform.translation = m_start.transform.translation + (centre - startCentre);
        replaceObject(moved, m_gestureKey);
        // The hold can begin while the object stays in place, as when it is already centred;
        // commit() then emits nothing.
        emit overlayChanged();
        break;
    }
    case Gesture::Scale: {
        const QPointF c = AnnotationGeometry::center(m_start);
        const double from = QLineF(c, m_pressPoint).length();
        if (from <= 0)
            break;
        Annotation scaled = m_start;
        // Pressed 100 from the centre and now 150 away, a scale of 2 becomes 3, before clamping. A
        // press exactly on the centre gives no ratio and is skipped above.
        scaled.transform.scale = std::clamp(m_start.transform.scale * QLineF(c, point).length() / from,
                                            AnnotationLimits::minScale, AnnotationLimits::maxScale);
        replaceObject(scaled, m_gestureKey);
        break;
    }
    case Gesture::Rotate: {
        const QPointF c = AnnotationGeometry::center(m_start);
        const QPointF a = m_pressPoint - c, b = point - c;
        double angle = m_start.transform.rotation + std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x());
        constexpr double turn = 2 * std::numbers::pi;
        // fmod keeps the sign of its input, so a turn is added and the rest taken again: -π/2
        // becomes 3π/2. The result lies between 0 and a full turn; snapping may still give the
        // full turn itself.
        angle = std::fmod(std::fmod(angle, turn) + turn, turn);
        if (m_settings.snap.enabled)
            angle = m_snapAngle.apply(angle);
        Annotation turned = m_start;
        turned.transform.rotation = angle;
        replaceObject(turned, m_gestureKey);
        emit overlayChanged();
        break;
    }
    }
    m_lastPoint = point;
}

void AnnotationLayer::release(QPointF point)
{
    // The release point counts even if no move event reached it, and may still turn a press into a
    // move.
    move(point);
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    if (gesture == Gesture::Freehand && m_draft) {
        // The draft is emptied before the commit, so slots never see the stroke both as draft and
        // in the list. A single click gives a stroke of one point and is kept.
        Annotation stroke = *std::exchange(m_draft, std::nullopt);
        stroke.id = newId();
        commit(tr("Draw"), m_objects + AnnotationList{stroke}, 0);
    } else if (gesture == Gesture::Shape && m_draft) {
        Annotation shape = *std::exchange(m_draft, std::nullopt);
        // A click is not a shape: the tool stays for a real drag.
        if (QLineF(shape.points.at(0), shape.points.at(1)).length() >= 2 * m_pixel) {
            shape.id = newId();
            commit(tr("Shape"), m_objects + AnnotationList{shape}, 0);
            // Changes the settings from inside; listeners learn of it through changed() below.
            if (m_settings.drawShapeOnce)
                m_settings.shapeTool.reset();
        }
    } else if (gesture == Gesture::Pressed && m_start.kind == AnnotationKind::Text) {
        // Reached only when the text was selected before the press and the pointer stayed within
        // three screen pixels.
        editText(m_start.id);
    }
    m_snapX.reset();
    m_snapY.reset();
    m_snapAngle.reset();
    emit overlayChanged();
    emit changed();
}

// Drops only the draft. Moves, scalings and erasures already committed stay in the list and the
// history. When idle it emits nothing, so it can be called freely.
void AnnotationLayer::cancel()
{
    if (m_gesture == Gesture::None && !m_draft)
        return;
    m_gesture = Gesture::None;
    m_draft.reset();
    emit overlayChanged();
}

void AnnotationLayer::eraseAlong(QPointF from, QPointF to)
{
    bool changed = false;
    // New ids come from this layer's counter, so they cannot clash with those in the list. The
    // pieces of one pass share the key taken at the press.
    const AnnotationList after = AnnotationEraser::erase(
        m_objects, QLineF(from, to), m_settings.freestyleWidth / 2, [this] { return newId(); }, &changed);
    if (changed)
        commit(tr("Erase"), after, m_gestureKey);
}

} // namespace vellumo
