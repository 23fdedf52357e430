#pragma once

#include "QmlLogLines.h"

// What the QML tests of the shell need from C++: the platform predicates set per test, the signed-in
// state the route guard asks, the state an import leaves in the design, and the log lines.
class TestSupport : public testsupport::QmlLogLines {
    Q_OBJECT

public:
    explicit TestSupport(QObject *parent = nullptr);
    ~TestSupport() override;

    // "windows", "linux", "macos", ... or "" for the native platform.
    Q_INVOKABLE void setPlatform(const QString &name);
    Q_INVOKABLE void setSignedIn(bool signedIn);
    // An image and a stock-photo background, as an import leaves them.
    Q_INVOKABLE void setImported();
    // A desktop with dark (or, false, its own) colours, as a dark desktop theme gives the application.
    Q_INVOKABLE void setSystemDark(bool dark);
    // The editor and the main screen's values as at start.
    Q_INVOKABLE void resetState();

private:
    bool m_signedIn = true;
};
