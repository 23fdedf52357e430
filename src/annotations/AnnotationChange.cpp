#include "AnnotationChange.h"

#include <QHash>

#include <algorithm>

namespace vellumo {

AnnotationDiff AnnotationDiff::between(const AnnotationList &before, const AnnotationList &after)
{
    QHash<quint64, qsizetype> beforeIndex, afterIndex;
    beforeIndex.reserve(before.size());
    afterIndex.reserve(after.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        beforeIndex.insert(before.at(i).id, i);
    for (qsizetype i = 0; i < after.size(); ++i)
        afterIndex.insert(after.at(i).id, i);
    // An object that kept its value but not its place also leaves and comes, so that places are exact.
    AnnotationDiff diff;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto found = afterIndex.constFind(before.at(i).id);
        if (found == afterIndex.constEnd() || !(after.at(*found) == before.at(i)) || *found != i)
            diff.removed.append({i, before.at(i)});
    }
    for (qsizetype i = 0; i < after.size(); ++i) {
        const auto found = beforeIndex.constFind(after.at(i).id);
        if (found == beforeIndex.constEnd() || !(before.at(*found) == after.at(i)) || *found != i)
            diff.added.append({i, after.at(i)});
    }
    return diff;
}

AnnotationList AnnotationDiff::apply(AnnotationList list) const
{
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        list.removeAt(it->index);
    for (const Placed &p : added)
        list.insert(std::min(p.index, list.size()), p.object);
    return list;
}

AnnotationList AnnotationDiff::revert(AnnotationList list) const
{
    for (auto it = added.crbegin(); it != added.crend(); ++it)
        list.removeAt(it->index);
    for (const Placed &p : removed)
        list.insert(std::min(p.index, list.size()), p.object);
    return list;
}

AnnotationChange::AnnotationChange(const QString &text, AnnotationDiff diff, quint64 mergeKey,
                                   Current current, Apply store)
    : QUndoCommand(text)
    , m_diff(std::move(diff))
    , m_mergeKey(mergeKey)
    , m_current(std::move(current))
    , m_store(std::move(store))
{
}

void AnnotationChange::undo()
{
    m_store(m_diff.revert(m_current()));
}

void AnnotationChange::redo()
{
    m_store(m_diff.apply(m_current()));
}

void AnnotationChange::moveObjects(const QTransform &move)
{
    for (AnnotationDiff::Placed &p : m_diff.removed)
        p.object = AnnotationGeometry::moved(p.object, move);
    for (AnnotationDiff::Placed &p : m_diff.added)
        p.object = AnnotationGeometry::moved(p.object, move);
}

bool AnnotationChange::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const AnnotationChange *>(other);
    if (!m_mergeKey || next->m_mergeKey != m_mergeKey)
        return false;
    // Both steps are applied: rebuild the list before this one and take the difference to now. Costs one
    // pass over the list per merged step, and keeps the joined step as small as what really changed.
    const AnnotationList now = m_current();
    const AnnotationList start = m_diff.revert(next->m_diff.revert(now));
    m_diff = AnnotationDiff::between(start, now);
    if (m_diff.isEmpty())
        setObsolete(true);
    return true;
}

} // namespace vellumo
