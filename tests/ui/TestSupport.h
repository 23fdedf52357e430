#pragma once

#include <QObject>
#include <QStringList>

// What the QML tests of the shell need from C++: the platform predicates set per test, the signed-in
// state the route guard asks, the state an import leaves in the design, and the log lines.
class TestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY logLinesChanged FINAL)

public:
    explicit TestSupport(QObject *parent = nullptr);
    ~TestSupport() override;

    // "windows", "linux", "macos", ... or "" for the native platform.
    Q_INVOKABLE void setPlatform(const QString &name);
    Q_INVOKABLE void setSignedIn(bool signedIn);
    // An image and a stock-photo background, as an import leaves them.
    Q_INVOKABLE void setImported();
    // The editor and the main screen's values as at start.
    Q_INVOKABLE void resetState();
    Q_INVOKABLE void clearLog();

    QStringList logLines() const { return m_lines; }

signals:
    void logLinesChanged();

private:
    QStringList m_lines;
    bool m_signedIn = true;
};
