/*
 * Builds one line per message, hands it to the sink if one is set, then prints it if printing is
 * on, which is decided once at the first check.
 */
#include "Console.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace vellumo {

namespace {
QMutex s_sinkMutex;
Console::Sink s_sink;

bool computePrinting()
{
    const QByteArray env = qgetenv("VELLUMO_LOG");
    // Unset and empty both leave the choice to the build; "0" turns printing off even in a debug
    // build, and other text turns it on.
    if (!env.isEmpty())
        return env != "0";
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}
} // namespace

Console::Console(QString name)
    : m_name(std::move(name))
{
}

QString Console::levelName(Level level)
{
    switch (level) {
    case Level::Debug:
        return QStringLiteral("debug");
    case Level::Info:
        return QStringLiteral("info");
    case Level::Warning:
        return QStringLiteral("warning");
    case Level::Error:
        return QStringLiteral("error");
    case Level::Wtf:
        return QStringLiteral("wtf");
    }
    return {};
}

bool Console::printingEnabled()
{
    static const bool enabled = computePrinting();
    return enabled;
}

void Console::setSink(Sink sink)
{
    QMutexLocker lock(&s_sinkMutex);
    s_sink = std::move(sink);
}

void Console::log(Level level, const QString &message) const
{
    const QString line = m_name + QStringLiteral(": ") + message;
    {
        // The lock is held while the sink runs, so a sink must not log through a Console or call
        // setSink: the mutex is not recursive and would deadlock.
        QMutexLocker lock(&s_sinkMutex);
        if (s_sink)
            s_sink(level, line);
    }
    if (!printingEnabled())
        return;
    // One write per line so that lines from worker threads do not interleave.
    const QByteArray out = QStringLiteral("[%1] %2\n").arg(levelName(level), line).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
    std::fflush(stderr);
}

} // namespace vellumo
