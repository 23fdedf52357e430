#pragma once

#include <QGuiApplication>

namespace vellumo {

// The application object. An exception that escapes an event handler (a slot, a timer, a queued call or
// an asynchronous continuation delivered as an event) is logged on the "Main" console and handed to error
// reporting instead of ending the process.
class GuardedApplication : public QGuiApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vellumo
