/*
 * Builds a command line and key combination for each capture mode and hands them to the desktop's
 * own tool. commands() makes the list, which registerWithDesktop() stores through gsettings on
 * GNOME or binds through swaymsg on sway; other desktops get an error text. Both commands() and
 * withOurBindings() draw their ids from kEntries, so the GNOME paths that are filled in and those
 * that are listed agree. The tools run synchronously, and the caller is blocked until they finish
 * or time out.
 */
#include "CaptureShortcuts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vellumo {

namespace {

constexpr char kMediaKeys[] = "org.gnome.settings-daemon.plugins.media-keys";
// This schema has no fixed place of its own: gsettings needs a path after it, as "schema:path",
// one for each shortcut.
constexpr char kCustomBinding[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char kBindingFolder[] = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";
// Starting and finishing each get this long, so one run() can block for about twice the time.
constexpr int kToolTimeoutMs = 5000;

// The error is set only when ok is false; output is also filled when the tool ran but exited with
// a failure.
struct Run {
    bool ok = false;
    QString output;
    QString error;
};

Run run(const QString &tool, const QStringList &arguments)
{
    Run result;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted(kToolTimeoutMs)) {
        result.error = QStringLiteral("%1 could not be started").arg(tool);
        return result;
    }
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        result.error = QStringLiteral("%1 did not answer").arg(tool);
        return result;
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // The exit code means something only after a normal exit, so a crash has to be ruled out as
    // well.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok) {
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        // Reads like "gsettings set failed: reason". Passing all three texts in one arg() call
        // keeps a "%1" inside the tool's message from being replaced.
        result.error =
            QStringLiteral("%1 %2 failed%3")
                .arg(tool, arguments.value(0), said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return result;
}

// The letter of each command: the application's own hotkeys use the same.
struct Entry {
    const char *id;
    char letter;
};
// The id is the value of --capture and also part of the GNOME path. After renaming one, the entry
// under the former path would stay in the user's list, since withOurBindings() keeps what it finds
// there.
constexpr Entry kEntries[] = {{"region", 'p'}, {"window", 'w'}, {"screen", 'f'}};

// GVariant text of a string: single-quoted, with backslash and quote escaped.
QString variantString(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled first; the other order would double those added for the quotes. The
    // text it's becomes 'it\'s'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

CaptureShortcuts::Desktop CaptureShortcuts::desktop()
{
    return desktopFromName(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

CaptureShortcuts::Desktop CaptureShortcuts::desktopFromName(const QString &currentDesktop)
{
    // The first known name decides: "ubuntu:GNOME" passes over "ubuntu" and gives Gnome. An empty
    // or unset variable gives Other.
    for (const QString &name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString lower = name.trimmed().toLower();
        if (lower == QLatin1String("gnome") || lower == QLatin1String("gnome-classic") ||
            lower == QLatin1String("unity"))
            return Desktop::Gnome;
        if (lower == QLatin1String("sway"))
            return Desktop::Sway;
        if (lower == QLatin1String("kde"))
            return Desktop::Kde;
    }
    return Desktop::Other;
}

QString CaptureShortcuts::desktopName(Desktop desktop)
{
    switch (desktop) {
    case Desktop::Gnome:
        return QStringLiteral("GNOME");
    case Desktop::Sway:
        return QStringLiteral("sway");
    case Desktop::Kde:
        return QStringLiteral("KDE Plasma");
    case Desktop::Other:
        break;
    }
    return {};
}

QString CaptureShortcuts::shellQuoted(const QString &word)
{
    // An empty word does not match and comes out as ''. The \z, unlike $, does not let a trailing
    // newline through.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_./:=+-]+\\z"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString CaptureShortcuts::program()
{
    // Canonical paths resolve symbolic links, so a link on PATH that leads to the running
    // executable counts as the same program.
    const QString running = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("vellumo"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == running)
        return QStringLiteral("vellumo");
    return shellQuoted(running.isEmpty() ? QStringLiteral("vellumo") : running);
}

// The program goes into the command line as it is, so it must already be quoted for a shell, as
// program() returns it.
QList<CaptureShortcuts::Command> CaptureShortcuts::commands(Desktop desktop, const QString &program)
{
    QList<Command> list;
    for (const Entry &entry : kEntries) {
        const QString letter = QString(QLatin1Char(entry.letter));
        QString keys;
        switch (desktop) {
        case Desktop::Gnome:
            keys = QStringLiteral("<Shift><Alt><Super>") + letter;
            break;
        case Desktop::Sway:
            // Mod1 is Alt and Mod4 the Super key in sway's notation.
            keys = QStringLiteral("Shift+Mod1+Mod4+") + letter;
            break;
        case Desktop::Kde:
        case Desktop::Other:
            keys = QStringLiteral("Shift+Alt+Meta+") + letter.toUpper();
            break;
        }
        list.append({QLatin1String(entry.id),
                     program + QStringLiteral(" --capture ") + QLatin1String(entry.id), keys});
    }
    return list;
}

QString CaptureShortcuts::bindingPath(const QString &id)
{
    // The path depends on the id alone, so registering again overwrites the same entries instead
    // of adding more.
    return QLatin1String(kBindingFolder) + QStringLiteral("vellumo-") + id + QLatin1Char('/');
}

QString CaptureShortcuts::withOurBindings(const QString &list)
{
    static const QRegularExpression quoted(QStringLiteral("'([^'\\\\]*)'"));
    QStringList paths;
    // "@as []" has no quoted item and leaves the list empty, so the result then holds just our
    // three paths. From "['/a/']" the path /a/ is kept in front of ours.
    for (auto it = quoted.globalMatch(list); it.hasNext();)
        paths << it.next().captured(1);
    for (const Entry &entry : kEntries) {
        const QString path = bindingPath(QLatin1String(entry.id));
        if (!paths.contains(path))
            paths << path;
    }
    QStringList items;
    for (const QString &path : std::as_const(paths))
        items << variantString(path);
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList CaptureShortcuts::swayConfigLines(const QList<Command> &commands)
{
    QStringList lines;
    // Gives, for example, "bindsym Shift+Mod1+Mod4+p exec vellumo --capture region". sway runs the
    // text after exec through a shell, which is why the program's quoting matters.
    for (const Command &command : commands)
        lines << QStringLiteral("bindsym %1 exec %2").arg(command.keys, command.command);
    return lines;
}

// Stops at the first call that fails and returns its error; what was set before that stays set.
QString CaptureShortcuts::registerWithDesktop(Desktop desktop, const QList<Command> &commands)
{
    switch (desktop) {
    case Desktop::Gnome: {
        const QString gsettings = QStringLiteral("gsettings");
        // Read before anything is written: setting the list replaces it whole, so without its
        // present value the user's other shortcuts would be lost.
        const Run current = run(gsettings, {QStringLiteral("get"), QLatin1String(kMediaKeys),
                                            QStringLiteral("custom-keybindings")});
        if (!current.ok)
            return current.error;
        for (const Command &command : commands) {
            const QString schema = QLatin1String(kCustomBinding) + QLatin1Char(':') + bindingPath(command.id);
            for (const auto &[key, value] :
                 {std::pair{QStringLiteral("name"), QStringLiteral("Vellumo: capture ") + command.id},
                  std::pair{QStringLiteral("command"), command.command},
                  std::pair{QStringLiteral("binding"), command.keys}}) {
                // gsettings parses the value as GVariant text, so each string needs its quotes and
                // escapes even though no shell is involved.
                const Run set = run(gsettings, {QStringLiteral("set"), schema, key, variantString(value)});
                if (!set.ok)
                    return set.error;
            }
        }
        // The list comes last, so a failure above never leaves it newly pointing to a half-filled
        // entry.
        const Run list =
            run(gsettings, {QStringLiteral("set"), QLatin1String(kMediaKeys),
                            QStringLiteral("custom-keybindings"), withOurBindings(current.output)});
        return list.ok ? QString() : list.error;
    }
    case Desktop::Sway:
        // At once for this session; the lines in the configuration keep them (the settings show them).
        for (const QString &line : swayConfigLines(commands)) {
            // The whole line is one argument and reaches sway as a single command.
            const Run bind = run(QStringLiteral("swaymsg"), {line});
            if (!bind.ok)
                return bind.error;
        }
        return {};
    case Desktop::Kde:
    case Desktop::Other:
        break;
    }
    // Reached for Kde and Other, the desktops for which canRegister() is false.
    return QStringLiteral("this desktop has no way for applications to add shortcuts");
}

} // namespace vellumo
