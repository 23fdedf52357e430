/*
 * Wraps Qt's event delivery in a catch-all, so an exception from a handler makes the event count
 * as unhandled and the event loop continues.
 */
#include "app/startup/GuardedApplication.h"

#include "core/UncaughtErrors.h"

namespace vellumo {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        UncaughtErrors::handleCurrentException();
        return false;
    }
}

} // namespace vellumo
