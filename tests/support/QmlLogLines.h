#pragma once

#include "LogCapture.h"

#include <QObject>
#include <QStringList>

namespace testsupport {

// The console's lines as a QML property, for QML tests' helper singletons to derive from: every line
// logged while the object lives, until clearLog().
class QmlLogLines : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY logLinesChanged FINAL)

public:
    explicit QmlLogLines(QObject *parent = nullptr);

    QStringList logLines() const { return m_capture.lines(); }
    Q_INVOKABLE void clearLog();

signals:
    void logLinesChanged();

private:
    LogCapture m_capture;
};

} // namespace testsupport
