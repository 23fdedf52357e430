#pragma once

#include "core/Console.h"

#include <QList>
#include <QMutex>
#include <QStringList>

#include <functional>

namespace testsupport {

// Every console line while it lives, printed or not, from any thread (workers log too). Only one capture
// may be alive at a time: the console has one sink, which the capture removes when it ends.
class LogCapture {
public:
    using Level = vellumo::Console::Level;
    struct Entry {
        Level level;
        QString line;
    };
    using Listener = std::function<void(const Entry &entry)>;

    // listener, when given, is called for every line as it arrives, on the thread that logged it.
    explicit LogCapture(Listener listener = {});
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    QStringList lines() const;
    // The lines of one level.
    QStringList lines(Level level) const;
    // The lines of one console ("Name: ...").
    QStringList linesOf(const QString &consoleName) const;
    // Whether this exact line was logged.
    bool has(const QString &line) const;
    bool anyStartsWith(const QString &prefix) const;
    // The first line that contains any of the texts, or "". Tests use it to show that a secret never
    // reached the log.
    QString lineContainingAny(const QStringList &texts) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    Listener m_listener;
};

} // namespace testsupport
