/*
 * Installs itself as the console's sink and stores each line with its level under a mutex. The
 * queries work on the copy that entries() takes, so they scan without holding the lock while other
 * threads go on logging. The sink refers to this object, so the destructor removes it.
 */
#include "LogCapture.h"

#include <QMutexLocker>

namespace testsupport {

LogCapture::LogCapture(Listener listener)
    : m_listener(std::move(listener))
{
    vellumo::Console::setSink([this](Level level, const QString &line) {
        const Entry entry{level, line};
        {
            // The lock ends before the listener runs: the mutex is not recursive, so a listener
            // that calls lines() or entries() on this thread would otherwise deadlock.
            QMutexLocker lock(&m_mutex);
            m_entries.append(entry);
        }
        if (m_listener)
            m_listener(entry);
    });
}

LogCapture::~LogCapture()
{
    vellumo::Console::setSink({});
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QStringList LogCapture::lines() const
{
    QStringList out;
    for (const Entry &entry : entries())
        out.append(entry.line);
    return out;
}

QStringList LogCapture::lines(Level level) const
{
    QStringList out;
    for (const Entry &entry : entries()) {
        if (entry.level == level)
            out.append(entry.line);
    }
    return out;
}

QStringList LogCapture::linesOf(const QString &consoleName) const
{
    // The colon and space keep names apart: "Auth" matches "Auth: ok" but not "AuthCache: ok".
    const QString prefix = consoleName + QStringLiteral(": ");
    QStringList out;
    for (const Entry &entry : entries()) {
        if (entry.line.startsWith(prefix))
            out.append(entry.line);
    }
    return out;
}

bool LogCapture::has(const QString &line) const
{
    return lines().contains(line);
}

bool LogCapture::anyStartsWith(const QString &prefix) const
{
    for (const Entry &entry : entries()) {
        if (entry.line.startsWith(prefix))
            return true;
    }
    return false;
}

QString LogCapture::lineContainingAny(const QStringList &texts) const
{
    // Lines are the outer loop, so the earliest matching line wins, whatever the order of the
    // texts.
    for (const Entry &entry : entries()) {
        for (const QString &text : texts) {
            if (entry.line.contains(text))
                return entry.line;
        }
    }
    return {};
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

} // namespace testsupport
