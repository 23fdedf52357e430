#pragma once

#include <QString>

#include <functional>

namespace vellumo {

// A named logger: every line is "Name: message". Debug builds print to standard error; release builds
// print nothing unless VELLUMO_LOG=1 is set. Lines are never written to a file. Tests can install a sink
// that receives every line regardless of the build.
class Console {
public:
    enum class Level { Debug, Info, Warning, Error, Wtf };

    explicit Console(QString name);

    const QString &name() const { return m_name; }

    void log(Level level, const QString &message) const;
    void debug(const QString &message) const { log(Level::Debug, message); }
    void info(const QString &message) const { log(Level::Info, message); }
    void warning(const QString &message) const { log(Level::Warning, message); }
    void error(const QString &message) const { log(Level::Error, message); }
    void wtf(const QString &message) const { log(Level::Wtf, message); }

    static QString levelName(Level level);

    using Sink = std::function<void(Level level, const QString &line)>;
    // Replaces the test sink (empty to remove). The sink sees every line, printed or not.
    static void setSink(Sink sink);
    // Whether lines reach standard error: on in debug builds, or with VELLUMO_LOG=1.
    static bool printingEnabled();

private:
    QString m_name;
};

// Gives a class a console named after it. Classes pass their own name, as the logs read it.
class ConsoleMixin {
public:
    explicit ConsoleMixin(const QString &name)
        : m_console(name)
    {
    }
    const Console &console() const { return m_console; }

private:
    Console m_console;
};

} // namespace vellumo
