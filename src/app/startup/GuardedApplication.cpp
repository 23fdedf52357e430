#include "app/startup/GuardedApplication.h"

#include "core/UncaughtErrors.h"

namespace vellumo {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QGuiApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (...) {
        UncaughtErrors::handleCurrentException();
        return false;
    }
}

} // namespace vellumo
