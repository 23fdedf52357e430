/*
 * Signals a change for every captured line and after clearing, which the capture's listener
 * doesn't report.
 */
#include "QmlLogLines.h"

namespace testsupport {

QmlLogLines::QmlLogLines(QObject *parent)
    : QObject(parent)
    , m_capture([this](const LogCapture::Entry &) { emit logLinesChanged(); })
{
}

void QmlLogLines::clearLog()
{
    m_capture.clear();
    emit logLinesChanged();
}

} // namespace testsupport
