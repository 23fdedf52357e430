/*
 * Each action looks up its window afresh through window(), which prefers the set window, then the
 * one hidden by minimize(), then the first fitting top-level window. Without a window, the actions
 * do nothing.
 */
#include "QtWindowControl.h"

#include <QGuiApplication>

namespace vellumo {

QWindow *QtWindowControl::window() const
{
    if (m_window)
        return m_window;
    if (m_hidden)
        return m_hidden;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *candidate : windows) {
        if (candidate->type() != Qt::Window || candidate->transientParent())
            continue;
        // An unset property reads as false, so unmarked windows stay eligible.
        if (candidate->property(notMainWindowProperty).toBool())
            continue;
        return candidate;
    }
    return nullptr;
}

void QtWindowControl::minimize()
{
    QWindow *w = window();
    if (!w)
        return;
    if (canIconify()) {
        w->showMinimized();
    } else {
        // Remembered so that restore() shows this same window and isMinimized() can report true
        // for it.
        m_hidden = w;
        w->hide();
    }
}

void QtWindowControl::restore()
{
    if (m_hidden) {
        QWindow *w = m_hidden;
        m_hidden = nullptr;
        w->show();
    }
    QWindow *w = window();
    // Only the minimized bit is removed, so a maximized window comes back maximized.
    if (w && (w->windowStates() & Qt::WindowMinimized))
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
}

void QtWindowControl::show()
{
    restore();
    QWindow *w = window();
    if (!w)
        return;
    w->show();
    w->raise();
    w->requestActivate();
}

void QtWindowControl::focus()
{
    if (QWindow *w = window())
        w->requestActivate();
}

bool QtWindowControl::isMinimized() const
{
    if (m_hidden)
        return true;
    const QWindow *w = window();
    return w && (w->windowStates() & Qt::WindowMinimized);
}

} // namespace vellumo
