#pragma once

#include "Annotation.h"

#include <QTransform>
#include <QUndoCommand>

#include <functional>

namespace vellumo {

// The difference between two object lists, by object id: what leaves (with its place in the list
// before) and what comes (with its place in the list after). A changed object leaves and comes back at
// the same place. Only the objects that change are held, never the whole list.
struct AnnotationDiff {
    struct Placed {
        qsizetype index = 0;
        Annotation object;
        bool operator==(const Placed &) const = default;
    };
    QList<Placed> removed; // ascending index in the list before
    QList<Placed> added;   // ascending index in the list after

    bool isEmpty() const { return removed.isEmpty() && added.isEmpty(); }
    static AnnotationDiff between(const AnnotationList &before, const AnnotationList &after);
    AnnotationList apply(AnnotationList list) const;
    AnnotationList revert(AnnotationList list) const;
};

// One step of the drawing layer's history. Steps with the same non-zero merge key join into one, so a
// drag, an eraser pass or a run of typing is undone at once.
class AnnotationChange : public QUndoCommand {
public:
    using Apply = std::function<void(const AnnotationList &)>;
    using Current = std::function<AnnotationList()>;

    // `current` reads and `store` replaces the layer's list.
    AnnotationChange(const QString &text, AnnotationDiff diff, quint64 mergeKey, Current current,
                     Apply store);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;

    quint64 mergeKey() const { return m_mergeKey; }
    const AnnotationDiff &diff() const { return m_diff; }
    // Carries the objects the step holds along with the list's objects (AnnotationGeometry::moved), so
    // that undoing it after the canvas moved them puts back objects where the others now are.
    void moveObjects(const QTransform &move);

private:
    AnnotationDiff m_diff;
    quint64 m_mergeKey;
    Current m_current;
    Apply m_store;
};

} // namespace vellumo
