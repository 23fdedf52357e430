#pragma once

#include <QApplication>

namespace vellumo {

// The application object. An exception that escapes an event handler (a slot, a timer, a queued call or
// an asynchronous continuation delivered as an event) is logged on the "Main" console and handed to error
// reporting instead of ending the process. A widgets application, for the tray icon's menu; the window
// itself is Qt Quick.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vellumo
